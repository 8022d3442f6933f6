/*
 * Implements an on/off control and the group that keeps its toggles exclusive. Every change of
 * value goes through Toggle::Set, which may refuse it, and otherwise stores it, has the group turn
 * the others off, updates the mark and raises the event. Toggles join their group's list when
 * enabled and leave it when disabled, so a disabled one neither counts as on nor gets switched off
 * by the others.
 */
#include "engine/ui/toggle.h"

#include "engine/objects/game_object.h"
#include "engine/ui/graphic.h"

#include <algorithm>

namespace engine {

ToggleGroup* Toggle::group() const {
    return groupRef.Get();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = groupRef.Get(); old && old != newGroup) {
        old->UnregisterToggle(this);
    }
    groupRef = newGroup;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(this);
        if (isOnValue) {
            newGroup->NotifyToggleOn(this);
        }
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool isNotifying) {
    if (isOnValue == value) {
        return;
    }
    ToggleGroup* owner = groupRef.Get();
    if (owner && isActiveAndEnabled() && !value && !owner->allowSwitchOff && isOnValue) {
        // The last toggle on in a group that needs one stays on, unless another
        // one of the group is on already.
        const auto active = owner->ActiveToggles();
        const bool isOnlyOne = active.size() == 1 && active.front() == this;
        if (isOnlyOne) {
            return;
        }
    }
    // Stored before the group is told. When B goes on while A is on, A is asked to go off and
    // finds two active toggles, so the check above lets it. Stored later, A would be the only one
    // on and would refuse.
    isOnValue = value;
    if (owner && isActiveAndEnabled() && value) {
        owner->NotifyToggleOn(this, isNotifying);
    }
    ShowGraphic();
    if (isNotifying) {
        // By now the group's other toggles are off and have raised their own events.
        onValueChanged.Invoke(isOnValue);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.Get()) {
        // The mark is hidden by its alpha, at once.
        mark->CrossFadeAlpha(isOnValue ? 1.0f : 0.0f, 0.0f, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* owner = groupRef.Get()) {
        owner->RegisterToggle(this);
        // Toggles start out on, so when several of a group are enabled in turn, each one turns off
        // those before it and the last stays on.
        if (isOnValue) {
            owner->NotifyToggleOn(this);
        }
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* owner = groupRef.Get()) {
        owner->UnregisterToggle(this);
    }
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOnValue);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) {
        return;
    }
    // Both SetGroup and OnEnable may register the same toggle, so a repeat is ignored.
    const bool isListed =
        std::any_of(toggles.begin(), toggles.end(), [&](const Ref<Toggle>& t) { return t == toggle; });
    if (!isListed) {
        toggles.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also clears out references that no longer point to a toggle.
    toggles.erase(std::remove_if(toggles.begin(), toggles.end(),
                                 [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; }),
                  toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Works on a copy because listeners may enable, disable or regroup toggles, which changes the
    // list during the loop.
    const std::vector<Ref<Toggle>> snapshot = toggles;
    for (const Ref<Toggle>& ref : snapshot) {
        Toggle* other = ref.Get();
        if (!other || other == toggle || !other->isOn()) {
            continue;
        }
        if (sendCallback) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> active;
    for (const Ref<Toggle>& ref : toggles) {
        if (Toggle* toggle = ref.Get(); toggle && toggle->isOn()) {
            active.push_back(toggle);
        }
    }
    return active;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    const auto active = ActiveToggles();
    // First in order of registration.
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool wasAllowed = allowSwitchOff;
    // Lifted for the loop, since Set would otherwise refuse to turn off the last toggle. Listeners
    // that run meanwhile see it as true.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> snapshot = toggles;
    for (const Ref<Toggle>& ref : snapshot) {
        if (Toggle* toggle = ref.Get()) {
            if (sendCallback) {
                toggle->SetIsOn(false);
            } else {
                toggle->SetIsOnWithoutNotify(false);
            }
        }
    }
    allowSwitchOff = wasAllowed;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) {
        return;
    }
    for (const Ref<Toggle>& ref : toggles) {
        if (Toggle* toggle = ref.Get()) {
            toggle->SetIsOn(true);
            // Leaves the loop right after the change, so a listener that alters the list cannot
            // disturb the iteration.
            return;
        }
    }
}

void ToggleGroup::Start() {
    EnsureValidState();
}

} // namespace engine
