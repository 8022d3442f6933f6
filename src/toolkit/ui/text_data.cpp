/*
 * Writes one of three displayed counters into a text, chosen by textType. OnEnable finds the text,
 * fills it and starts listening for data changes; each such event fills it again until OnDisable
 * stops listening.
 */
#include "toolkit/ui/text_data.h"

#include "engine/objects/game_object.h"
#include "engine/ui/text.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/ui/abbrevation_utility.h"
#include "toolkit/ui/displayed_counters.h"

#include <fmt/format.h>

void TextData::OnEnable() {
    if (!txtOut)
        txtOut = GetComponent<engine::Text>();
    // Catches up with changes made while the component was disabled and not listening.
    UpdateText();
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::UpdateData,
                                              Varnel::EventListener(this, &TextData::UpdateDataListener));
}

void TextData::OnDisable() {
    // Must name the same object and method as the registration in OnEnable, since a new listener
    // value is built here.
    Varnel::EventDispatcher::RemoveListener(Varnel::EventID::UpdateData,
                                            Varnel::EventListener(this, &TextData::UpdateDataListener));
}

void TextData::UpdateText() {
    engine::Text* text = txtOut.Get();
    if (text == nullptr)
        return;
    const DisplayedCounters& counters = DisplayedCounters::Get();
    switch (textType) {
    case TextType::Coin:
        text->text = AbbrevationUtility::AbbreviateNumber(DisplayedCounters::Read(counters.coinFake));
        break;
    case TextType::Diamond:
        text->text = AbbrevationUtility::AbbreviateNumber(DisplayedCounters::Read(counters.diamondFake));
        break;
    case TextType::Level:
        // Unlike the two currencies, the level is written in full, without abbreviation.
        text->text = fmt::format("Level: {}", DisplayedCounters::Read(counters.currentLevel));
        break;
    }
}

void TextData::UpdateDataListener(engine::Component*, const std::optional<Varnel::EventParams>&) {
    UpdateText();
}
