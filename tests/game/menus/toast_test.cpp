/*
 * Posts ShowToast events and checks which toast items are on screen, how the pool grows and when
 * an item becomes free again. Post sends through the dispatcher, just as game code would, and
 * Showing reads the texts back from the items of ToastMgr. The order of the steps matters, since
 * later counts build on toasts that are still up.
 */
#include "engine/ui/text.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/ui/toast_mgr.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menutest {
namespace {

void Post(std::optional<Varnel::EventParams> values) {
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::ShowToast, nullptr, std::move(values));
}

std::vector<std::string> Showing(const ToastMgr& toasts) {
    std::vector<std::string> texts;
    // Goes by list order, not by time of posting. An item under an inactive parent is left out
    // too, since activeInHierarchy looks at the parents as well.
    for (const auto& item : toasts.listToastDisplayItem)
        if (item->gameObject()->activeInHierarchy())
            texts.push_back(item->toastText->text);
    return texts;
}

TEST(ToastMgr, ToastsShowAtOnceEachOnAFreeItemAndFreeItAfterTheirClip) {
    MenuWorld menus;
    ToastMgr* toasts = MenuTemplates::AddToasts(menus.manager->transform());
    Post(Varnel::EventParams{std::string("Success Reward")});
    Post(Varnel::EventParams{std::string("Video Ads is unavailable at the moment")});
    EXPECT_EQ(Showing(*toasts),
              (std::vector<std::string>{"Success Reward", "Video Ads is unavailable at the moment"}));
    menus.Frames(30);
    // Both are still up: a third needs an item of its own.
    Post(Varnel::EventParams{std::string("third")});
    EXPECT_EQ(toasts->listToastDisplayItem.size(), 3u);

    menus.world.StepSeconds(2.5, MenuWorld::kFrameSec);
    EXPECT_TRUE(Showing(*toasts).empty()) << "each clip ends by freeing its item";
    Post(Varnel::EventParams{std::string("again")});
    EXPECT_EQ(toasts->listToastDisplayItem.size(), 3u) << "a free item is reused";
    EXPECT_EQ(Showing(*toasts), std::vector<std::string>{"again"});
    EXPECT_EQ(toasts->listToastDisplayItem[0]->toastText->text, "again");

    // A post that carries no text shows nothing and keeps the listener.
    Post(std::nullopt);
    // 42 is an int where the toast expects a string. "again" is still up, so the count stays at 1
    // and then reaches 2 with the next real text.
    Post(Varnel::EventParams{42});
    EXPECT_EQ(Showing(*toasts).size(), 1u);
    Post(Varnel::EventParams{std::string("still listening")});
    EXPECT_EQ(Showing(*toasts).size(), 2u);
    menus.world.ExpectNoErrors();
}

} // namespace
} // namespace menutest
