#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/core/event_listener.h"

#include <cstdint>

namespace engine {
class Text;
}

// A text that shows the displayed ticket or diamond count, or the current
// song, and refreshes itself whenever player data change (UpdateData).
class TextData : public engine::Behaviour {
public:
    enum class TextType : std::int32_t { Coin = 0, Diamond = 1, Level = 2 };

    TextType textType = TextType::Coin;
    // The text it writes; taken from its own object when none is set.
    engine::Ref<engine::Text> txtOut;

    void UpdateText();
    void UpdateDataListener(engine::Component* sender, const std::optional<Varnel::EventParams>& values);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
