#pragma once

#include "engine/core/log.h"
#include "engine/objects/object.h"
#include "engine/objects/ref.h"

#include "toolkit/helper/type_name.h"

// A reference to an engine object that is used through an interface type T
// the object implements (set up in the scene data).
template <class T> class InterF {
public:
    // The object as T; nullptr, with an error, when none is set, it is gone,
    // or it is not a T.
    T* Interface() const {
        T* asInterface = dynamic_cast<T*>(component.Get());
        if (asInterface == nullptr) {
            LogNotInterface();
        }
        return asInterface;
    }

    engine::Object* Component() const { return component.Get(); }

    // Stores a T, or none; a live object that is not a T is refused (logged)
    // and the reference kept.
    void SetComponent(engine::Object* value) {
        if (value != nullptr && dynamic_cast<T*>(value) == nullptr) {
            LogNotInterface();
            return;
        }
        component = value;
    }

private:
    static void LogNotInterface() {
        engine::Debug::LogError("Component is not " + Varnel::Helper::TypeName<T>());
    }

    engine::Ref<engine::Object> component;
};
