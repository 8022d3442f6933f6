/*
 * Checks text that is written out over stepped frames, and a dialog that is reused for several
 * questions. The writer tests watch the label, the completion callback and the manager's list of
 * running writers together, since a finished or replaced writer has to leave that list. The dialog
 * test records which callbacks run, so that one left over from an earlier opening would show up.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "toolkit/ui/dialog_message.h"
#include "toolkit/ui/text_writer_manager.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

TEST(TextWriterManager, RevealsCharactersOnGameTimeKeepingTheLayoutOfTheRest) {
    struct Case {
        const char* name;
        float perCharacter;
        bool invisible;
        double frameSec;
        const char* afterOneFrame;
    };
    // The first character is due at once and the next ones every 0.1 s. A 0.05 s frame therefore
    // shows one, and a 0.25 s frame shows those due at 0, 0.1 and 0.2 s, which gives "Hel".
    for (const Case& c :
         {Case{"one a frame", 0.1f, true, 0.05, "H<color=#00000000>ello</color>"},
          Case{"a slow frame writes several", 0.1f, true, 0.25, "Hel<color=#00000000>lo</color>"},
          Case{"no hidden rest", 0.1f, false, 0.05, "H"},
          Case{"no time per character", 0.0f, true, 0.05, "Hello"}}) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        GameObject::Create("Writers")->AddComponent<TextWriterManager>();
        auto* text = GameObject::Create<engine::RectTransform>("Label")->AddComponent<engine::Text>();
        int completions = 0;
        TextWriterManager::AddWriterStatic(text, "Hello", c.perCharacter, c.invisible, true,
                                           [&] { ++completions; });
        world.Step(1, c.frameSec);
        EXPECT_EQ(text->text, c.afterOneFrame);
        // One more second is well past the 0.5 s that five characters need, so a writer that kept
        // running would complete more than once.
        world.Step(20, 0.05);
        EXPECT_EQ(text->text, "Hello");
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(TextWriterManager::Instance()->textWriterSingleList.empty());
    }
}

TEST(TextWriterManager, ANewWriterReplacesTheOldOneAndWriteAllFinishesAtOnce) {
    engine::testing::World world;
    GameObject::Create("Writers")->AddComponent<TextWriterManager>();
    auto* text = GameObject::Create<engine::RectTransform>("Label")->AddComponent<engine::Text>();
    int firstDone = 0;
    TextWriterManager::AddWriterStatic(text, "first", 0.1f, true, true, [&] { ++firstDone; });
    int secondDone = 0;
    auto writer = TextWriterManager::AddWriterStatic(text, "second", 0.1f, true, true, [&] { ++secondDone; });
    // Only 0.1 s passes, too short for six characters, so the one writer left in the list is still
    // at work.
    world.Step(2, 0.05);
    EXPECT_EQ(TextWriterManager::Instance()->textWriterSingleList.size(), 1u);
    // Finishes without another frame: the full text, the callback and the removal from the list
    // are all checked right after this call.
    writer->WriteAllAndDestroy();
    EXPECT_EQ(text->text, "second");
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 0);
    EXPECT_TRUE(TextWriterManager::Instance()->textWriterSingleList.empty());
    // Removing a text with no writer does nothing.
    TextWriterManager::RemoveWriterStatic(text);
    world.ExpectNoErrors();
}

TEST(DialogMessage, AOneButtonDialogForgetsAnEarlierCancel) {
    engine::testing::World world;
    auto* dialog = GameObject::Create("Dialog")->AddComponent<DialogMessage>();
    GameObject* panel = GameObject::Create("Panel");
    dialog->dialogPanel = panel;
    std::vector<std::string> calls;
    // The last callback belongs to cancel and the one before it to OK.
    dialog->OpenDialog(
        "Quit?", "Leave the song?", "No", "Yes", [&] { calls.push_back("yes"); },
        [&] { calls.push_back("no"); });
    dialog->OnPressCancelButton();
    EXPECT_FALSE(panel->activeSelf());
    dialog->OpenDialog("Saved", "Your video is in the gallery", [&] { calls.push_back("ok"); });
    EXPECT_TRUE(panel->activeSelf());
    // This dialog was opened without a cancel callback, so closing it must not add a second "no".
    dialog->OnPressCloseButton();
    dialog->OpenDialog("Saved", "Again", [&] { calls.push_back("ok"); });
    dialog->OnPressOkButton();
    EXPECT_EQ(calls, (std::vector<std::string>{"no", "ok"}));
}

} // namespace
