/*
 * Checks how a ticket reward is credited and shown: the real balance rises at the call, while the
 * displayed count, CoinFake, catches up as icons land. FlyIn sets both to 4 beforehand, and the
 * tests then step the world until the flight is over and compare the two.
 */
#include "engine/ui/rect_transform.h"

#include "game/menus/add_item_effect_manager.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menutest {
namespace {

// The reward fly-in over the home canvas, with a ticket counter to fly to.
struct FlyIn {
    FlyIn() {
        effects = menus.manager->gameObject()->AddComponent<AddItemEffectManager>();
        auto* counter = static_cast<engine::RectTransform*>(
            engine::GameObject::Create<engine::RectTransform>("Tickets", menus.manager->transform())
                ->transform());
        counter->SetAnchoredPosition({-300, 850});
        // A counter has to be registered for the ticket type before a fly-in, as it is the place
        // the icons head for.
        effects->SetCounter(ItemResourceType::ticket, counter);
        menus.data->SetTicket(4);
        menus.data->CoinFake = 4;
    }
    MenuWorld menus;
    AddItemEffectManager* effects = nullptr;
};

TEST(AddItemEffectManager, TheShownTicketsCountUpFromTheOldBalanceAsIconsLand) {
    struct Case {
        int value;
        int amountItem;
        std::vector<int> expectSteps; // the shown count after each landing
    };
    // With 25 tickets on 10 icons each landing adds 25 / 10 = 2, and the last adds the remaining
    // 7: 4 + 9 * 2 = 22, then 29. With 3 tickets only 3 icons fly, one ticket each, although 10
    // were asked for.
    for (const Case& c : {Case{25, 10, {6, 8, 10, 12, 14, 16, 18, 20, 22, 29}}, Case{3, 10, {5, 6, 7}}}) {
        SCOPED_TRACE(c.value);
        FlyIn fly;
        std::vector<int> shown;
        int done = 0;
        AddItemEffectManager::FlyOptions options;
        options.amountItem = c.amountItem;
        options.callbackOne = [&] { shown.push_back(fly.menus.data->CoinFake); };
        options.callback = [&] { ++done; };
        fly.effects->ShowItemsUI(ItemResourceType::ticket, c.value, options);
        EXPECT_EQ(fly.menus.data->Ticket(), 4 + c.value) << "the balance is credited at the call";
        EXPECT_EQ(fly.menus.data->CoinFake, 4) << "the counter starts from the old balance";
        EXPECT_EQ(fly.effects->countShowUI, 1);

        // Five seconds must outlast the whole flight, or the list of landings would be cut short.
        fly.menus.world.StepSeconds(5.0, MenuWorld::kFrameSec);
        EXPECT_EQ(shown, c.expectSteps);
        EXPECT_EQ(fly.menus.data->CoinFake, fly.menus.data->Ticket());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(fly.effects->countShowUI, 0);
        fly.menus.world.ExpectNoErrors();
    }
}

TEST(AddItemEffectManager, AFlyWithNothingToFlyCallsBackAtOnceAndCreditsNothing) {
    for (const int value : {0, -5}) {
        SCOPED_TRACE(value);
        FlyIn fly;
        int done = 0;
        AddItemEffectManager::FlyOptions options;
        options.callback = [&] { ++done; };
        fly.effects->ShowItemsUI(ItemResourceType::ticket, value, options);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(fly.menus.data->Ticket(), 4);
        EXPECT_EQ(fly.effects->countShowUI, 0);
        // Time runs on after the immediate callback to show that no late icon calls it a second
        // time or moves the shown count.
        fly.menus.world.StepSeconds(3.0, MenuWorld::kFrameSec);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(fly.menus.data->CoinFake, 4);
    }
}

} // namespace
} // namespace menutest
