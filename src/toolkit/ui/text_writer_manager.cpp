/*
 * Types texts out over time, one code point after another. AddWriterStatic queues a writer on the
 * manager, whose Update advances each queued writer once a frame and drops it when it reports
 * completion. A writer keeps its own position and timer, and Show turns the position into the
 * visible string. Callbacks may change the list at any moment, so the stepping code tolerates
 * writers that vanish during the walk.
 */
#include "toolkit/ui/text_writer_manager.h"

#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace {

// The text's characters are UTF-8: count and cut at code points, never inside one.
std::size_t CodePointEnd(const std::string& text, int count) {
    // Each round takes a lead byte and then its continuation bytes (binary 10xxxxxx). With "aéb"
    // and a count of 2, at goes to 1 after "a", then to 2 and 3 for the two bytes of "é". A count
    // beyond the text gives its full size.
    std::size_t at = 0;
    for (int i = 0; i < count && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

int CodePointCount(const std::string& text) {
    int count = 0;
    // Continuation bytes are not counted, so the four bytes of "aéb" give 3.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

void TextWriterManager::RegisterInstance() {
    SingletonComponent<TextWriterManager>::RegisterInstance();
    textWriterSingleList.clear();
}

TextWriterManager::Writer TextWriterManager::AddWriterStatic(engine::Text* uiText,
                                                             const std::string& textToWrite,
                                                             float timePerCharacter, bool invisibleCharacters,
                                                             bool removeWriterBeforeAdd,
                                                             std::function<void()> onComplete) {
    TextWriterManager* manager = Instance();
    // Without a manager nothing is queued: the caller gets nullptr and onComplete is not called.
    if (manager == nullptr)
        return nullptr;
    // Two writers on the same text would overwrite each other's output every frame.
    if (removeWriterBeforeAdd)
        manager->RemoveWriter(uiText);
    return manager->AddWriter(uiText, textToWrite, timePerCharacter, invisibleCharacters,
                              std::move(onComplete));
}

TextWriterManager::Writer TextWriterManager::AddWriter(engine::Text* uiText, const std::string& textToWrite,
                                                       float timePerCharacter, bool invisibleCharacters,
                                                       std::function<void()> onComplete) {
    auto writer = std::make_shared<TextWriterSingle>();
    writer->uiText = uiText;
    writer->textToWrite = textToWrite;
    writer->timePerCharacter = timePerCharacter;
    writer->invisibleCharacters = invisibleCharacters;
    writer->onComplete = std::move(onComplete);
    textWriterSingleList.push_back(writer);
    return writer;
}

void TextWriterManager::RemoveWriter(const engine::Text* uiText) {
    std::erase_if(textWriterSingleList,
                  [uiText](const Writer& writer) { return writer->uiText.Get() == uiText; });
}

void TextWriterManager::RemoveWriterStatic(const engine::Text* uiText) {
    if (IsInstanceValid())
        Instance()->RemoveWriter(uiText);
}

void TextWriterManager::Update() {
    // A step may add or remove writers (its callback can): walk a copy, skip the removed.
    const std::vector<Writer> writers = textWriterSingleList;
    const float delta = engine::Time::deltaTime();
    for (const Writer& writer : writers) {
        if (std::find(textWriterSingleList.begin(), textWriterSingleList.end(), writer) ==
            textWriterSingleList.end())
            continue;
        // The copied list keeps the writer alive during its step, and erasing by value does
        // nothing if a callback has already removed it.
        if (writer->Update(delta))
            std::erase(textWriterSingleList, writer);
    }
}

void TextWriterManager::TextWriterSingle::Show() {
    engine::Text* text = uiText.Get();
    if (text == nullptr)
        return;
    const std::size_t cut = CodePointEnd(textToWrite, characterIndex);
    std::string shown = textToWrite.substr(0, cut);
    // With "Hello" at position 2 the text gets "He", then "llo" inside the transparent tag.
    if (invisibleCharacters && cut < textToWrite.size())
        shown += "<color=#00000000>" + textToWrite.substr(cut) + "</color>";
    text->text = shown;
}

bool TextWriterManager::TextWriterSingle::Update(float deltaSec) {
    const int length = CodePointCount(textToWrite);
    if (length == 0) {
        Show();
        if (onComplete)
            onComplete();
        return true;
    }
    // The timer starts at 0, so the first step already reveals a character. At 0.05 s per
    // character, a first step of 0.12 s moves the timer through -0.12, -0.07 and -0.02 to 0.03 and
    // reveals three. With a time of zero or less per character, the loop runs to the end of the
    // text in one step.
    timer -= deltaSec;
    while (timer <= 0.0f) {
        ++characterIndex;
        timer += timePerCharacter;
        Show();
        if (characterIndex >= length) {
            if (onComplete)
                onComplete();
            return true;
        }
    }
    return false;
}

void TextWriterManager::TextWriterSingle::WriteAllAndDestroy() {
    characterIndex = CodePointCount(textToWrite);
    Show();
    // The callback may remove this writer and release it, so what is needed afterwards is copied
    // to locals first.
    const std::function<void()> complete = onComplete;
    const engine::Text* text = uiText.Get();
    if (complete)
        complete();
    TextWriterManager::RemoveWriterStatic(text);
}

bool TextWriterManager::TextWriterSingle::IsActive() const {
    // A writer removed before its end still answers true, because removal does not move its
    // position.
    return characterIndex < CodePointCount(textToWrite);
}
