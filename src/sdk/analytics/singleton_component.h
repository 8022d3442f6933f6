#pragma once

#include "engine/loop/player_loop.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/objects/ref.h"

#include "sdk/analytics/class_name.h"

namespace VarnelSDK::Runtime::Singleton {

namespace detail {
// Finds the first active T, or creates an object named after T holding one.
template <class T> T* FindOrCreate() {
    if (T* found = engine::FindFirstActive<T>()) {
        return found;
    }
    engine::GameObject* holder = engine::GameObject::Create(ShortClassName<T>());
    return holder->AddComponent<T>();
}

// Clears a registration on every world reset.
template <class T> void ResetWithWorld(engine::Ref<T>& registered) {
    static const bool hooked = (engine::ResetHooks::Register(ShortClassName<T>() + " singleton",
                                                             [&registered] { registered = nullptr; }),
                                true);
    (void)hooked;
}
} // namespace detail

// The SDK's scene-wide service base: one registered component per T, which
// outlives scene loads. Instance() never gives none: with no live instance it
// takes the first active T in the scenes, or creates an object named after T.
// A second component created while the first lives destroys its own object.
// Main thread only.
template <class T> class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = registered.Get()) {
            return live;
        }
        T* found = detail::FindOrCreate<T>();
        Store(found);
        return found;
    }
    static T* I() { return Instance(); }
    static bool IsInstanceValid() { return registered.Get() != nullptr; }
    void EnsureInstance() {}

    // The creation step. Subclasses that override it call it first.
    virtual void RegisterInstance() {
        T* self = static_cast<T*>(this);
        T* live = registered.Get();
        if (live != nullptr && live != self) {
            engine::Object::Destroy(gameObject());
            return;
        }
        Store(self);
    }

protected:
    SingletonComponent() = default;
    void Awake() override { RegisterInstance(); }

private:
    static void Store(T* instance) {
        detail::ResetWithWorld(registered);
        if (instance != nullptr && registered.Get() != instance) {
            registered = instance;
            engine::Object::DontDestroyOnLoad(instance->gameObject());
        }
    }

    inline static engine::Ref<T> registered;
};

// One plain object per T, created on first use and kept for the process.
template <class T> class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

// Like SingletonComponent's Instance(), and each time it had to find or create
// the instance it calls the instance's Init. It has no creation step of its
// own, so a second component is not destroyed.
template <class T> class CustomSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = registered.Get()) {
            return live;
        }
        T* found = detail::FindOrCreate<T>();
        detail::ResetWithWorld(registered);
        registered = found;
        found->Init();
        return found;
    }

    virtual void Init() = 0;

protected:
    CustomSingleton() = default;

private:
    inline static engine::Ref<T> registered;
};

} // namespace VarnelSDK::Runtime::Singleton
