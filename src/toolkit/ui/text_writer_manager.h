#pragma once

#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
}

// Reveals texts character by character on scaled time. The hidden rest is
// written in a transparent colour tag, so the whole text's layout holds from
// the first character. The game's texts are all one kind of component, so
// one list serves plain and rich texts. Main thread only.
class TextWriterManager : public SingletonComponent<TextWriterManager> {
public:
    class TextWriterSingle {
    public:
        engine::Ref<engine::Text> uiText;
        std::string textToWrite;
        int characterIndex = 0;
        float timePerCharacter = 0.05f;
        float timer = 0.0f;
        bool invisibleCharacters = true;
        std::function<void()> onComplete;

        engine::Text* GetUIText() const { return uiText.Get(); }
        bool IsActive() const;
        // Shows the whole text, completes, and removes every writer of its text.
        void WriteAllAndDestroy();
        // One frame's step; true once the text is complete.
        bool Update(float deltaSec);

    private:
        void Show();
    };
    using Writer = std::shared_ptr<TextWriterSingle>;

    std::vector<Writer> textWriterSingleList;

    void RegisterInstance() override;

    static Writer AddWriterStatic(engine::Text* uiText, const std::string& textToWrite,
                                  float timePerCharacter = 0.05f, bool invisibleCharacters = true,
                                  bool removeWriterBeforeAdd = true, std::function<void()> onComplete = {});
    Writer AddWriter(engine::Text* uiText, const std::string& textToWrite, float timePerCharacter,
                     bool invisibleCharacters, std::function<void()> onComplete);
    void RemoveWriter(const engine::Text* uiText);
    static void RemoveWriterStatic(const engine::Text* uiText);

protected:
    void Update() override;
};
