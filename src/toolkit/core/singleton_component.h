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

// The one registered T of a singleton base, forgotten at every world reset.
template <class T> class Registration {
public:
    static T* Get() { return live.Get(); }
    static void Store(T* instance) {
        static const bool hooked = (ResetWithWorld([] { live.Reset(); }), true);
        (void)hooked;
        live = instance;
    }
    // Registers self, unless another T already lives: then self's whole
    // object is destroyed (at the end of the frame).
    static void Claim(T* self) {
        T* current = live.Get();
        if (current != nullptr && current != self) {
            engine::Object::Destroy(self->gameObject());
            return;
        }
        Store(self);
    }

private:
    inline static engine::Ref<T> live;
};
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
        if (T* live = Registered::Get()) {
            return live;
        }
        T* found = engine::FindFirstActive<T>();
        Registered::Store(found);
        if (!found) {
            engine::Debug::LogError(Varnel::Helper::TypeName<T>() + "is Null");
        }
        return found;
    }

    // Whether a live instance is registered; never searches.
    static bool IsInstanceValid() { return Registered::Get() != nullptr; }

    // The creation step, run once when the component is created (from Awake).
    // Services with creation work of their own override it and call this
    // first; one that replaces it never registers itself and is found by
    // Instance() on first use.
    virtual void RegisterInstance() { Registered::Claim(static_cast<T*>(this)); }

protected:
    SingletonComponent() = default;

    void Awake() final { RegisterInstance(); }

private:
    using Registered = detail_singleton::Registration<T>;
};
