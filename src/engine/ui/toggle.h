#pragma once

#include "engine/objects/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

#include <vector>

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch: a click flips isOn (unless its group keeps it on), which
// shows or hides graphic (the check mark) and runs onValueChanged.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOnValue; }
    // Runs onValueChanged when the value changes; a group turns the others off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* newGroup);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(bool value, bool isNotifying);
    void ShowGraphic();

    bool isOnValue = true;
    Ref<ToggleGroup> groupRef;
};

// Keeps at most one of its toggles on; with allowSwitchOff false, the one that
// is on cannot be switched off by clicking it.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other registered toggle off (notifying them).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With allowSwitchOff false and none on, turns the first toggle on.
    void EnsureValidState();

    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles;
};

} // namespace engine
