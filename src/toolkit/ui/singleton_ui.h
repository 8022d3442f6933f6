#pragma once

#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"
#include "toolkit/ui/base_ui.h"

namespace Varnel::UIManager {

// A screen that other code reaches directly. T is the deriving class. The
// first instance created registers itself; a later one destroys its whole
// object at once (at the end of the frame), so a screen of this kind shows
// at most once. Main thread only.
template <class T> class SingletonUI : public BaseUI {
public:
    // The registered instance while it lives; otherwise the first active one
    // in the loaded scenes and the persistent set, which is then registered;
    // nullptr, silently, when there is none.
    static T* Instance() {
        if (T* live = Registered::Get())
            return live;
        T* found = engine::FindFirstActive<T>();
        Registered::Store(found);
        return found;
    }
    // Searches like Instance().
    static bool IsInstanceValid() { return Instance() != nullptr; }

    // The creation step (run from Awake). Overrides call this first and stop
    // when the object is being destroyed.
    virtual void RegisterInstance() { Registered::Claim(static_cast<T*>(this)); }

    std::function<BaseUI*()> RegisteredInstanceProbe() const override {
        return []() -> BaseUI* { return Registered::Get(); };
    }

protected:
    SingletonUI() = default;
    void Awake() final { RegisterInstance(); }

private:
    using Registered = detail_singleton::Registration<T>;
};

} // namespace Varnel::UIManager
