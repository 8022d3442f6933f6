#pragma once

// The one instance of a plain (non-component) type, made with its
// parameterless constructor on first use and never replaced.
template <class T> class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};
