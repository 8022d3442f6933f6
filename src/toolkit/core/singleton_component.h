#pragma once

#include "engine/core/log.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"

#include "toolkit/helper/type_name.h"

namespace detail_singleton {
// Clears a per-type registration whenever the object world is reset, so that
// a handle from an earlier world can never stand for an object of a later one.
void ResetWithWorld(void (*reset)());
} // namespace detail_singleton

// A scene-wide service: a component that exists once and is reached from
// anywhere through Instance(). T is the deriving class itself. The first
// instance to be created registers itself; a later one destroys its whole
// object (at the end of the frame). Main thread only.
template <class T> class SingletonComponent : public engine::Behaviour {
public:
    // The registered instance while it lives; otherwise the first active
    // instance found in the loaded scenes and the persistent set, which is then
    // registered. None found: logs "<Type>is Null" as an error, gives nullptr.
    static T* Instance() {
        if (T* live = singleton.Get()) {
            return live;
        }
        T* found = engine::FindFirstActive<T>();
        Store(found);
        if (!found) {
            engine::Debug::LogError(Varnel::Helper::TypeName<T>() + "is Null");
        }
        return found;
    }

    // Whether a live instance is registered; never searches.
    static bool IsInstanceValid() { return singleton.Get() != nullptr; }

    // The creation step, run once when the component is created (from Awake).
    // Services with creation work of their own override it and call this
    // first; one that replaces it never registers itself and is found by
    // Instance() on first use.
    virtual void RegisterInstance() {
        T* self = static_cast<T*>(this);
        T* live = singleton.Get();
        if (live != nullptr && live != self) {
            engine::Object::Destroy(gameObject());
            return;
        }
        Store(self);
    }

protected:
    SingletonComponent() = default;

    void Awake() final { RegisterInstance(); }

private:
    static void Store(T* instance) {
        static const bool hooked = (detail_singleton::ResetWithWorld([] { singleton.Reset(); }), true);
        (void)hooked;
        singleton = instance;
    }

    inline static engine::Ref<T> singleton;
};
