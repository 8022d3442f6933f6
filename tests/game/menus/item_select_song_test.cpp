/*
 * Presses the buttons of real song cards inside a fresh MenuWorld and reads the outcome from
 * GameData, the recorded ads, the active scene and posted events. Starting unlocks, stars and
 * tickets go into GameData first, then MakeCard builds a card from its template and gives it a
 * song id. The last test leaves the cards out and calls AddItemEffectManager directly, the same
 * call that the icon test uses to credit a ticket under a live card.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/menus/add_item_effect_manager.h"
#include "game/menus/item_select_song.h"
#include "toolkit/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu_fixture.h"

namespace menutest {
namespace {

// Parents the card to the manager's transform, so the MenuWorld must have been built with its
// canvas. InitItem runs here by hand, after the component exists, which lets a test give the same
// card another id later.
ItemSelectSong* MakeCard(MenuWorld& menus, int id) {
    engine::GameObject* object = engine::Object::Instantiate(
        *engine::Resources::LoadTemplate(MenuTemplates::kItemSelectSong), menus.manager->transform());
    auto* card = object->GetComponent<ItemSelectSong>();
    card->InitItem(id);
    return card;
}

// Reads the object's own active flag and not its parents', so a card under a hidden parent can
// still count as showing an icon. An empty reference gives false, the same answer as a hidden
// object.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

TEST(ItemSelectSong, PlayOpensTheSongByEachOfItsFourPaths) {
    struct Case {
        const char* name;
        int tickets;
        bool isFirstRunPick;
        bool isEarned;
        int song;
        bool expectPlay;
        std::vector<int> expectUnlocked;
        int expectTickets;
        std::vector<std::string> expectRewards;
        int expectInterstitials;
    };
    // Song 0, 1 and 2 are open in each case, so song 2 takes the unlocked path while 5 and 7 are
    // locked. The first-run case shows that this list can also shrink: picking song 1 leaves {1}.
    const std::vector<int> start{0, 1, 2};
    for (const Case& c : {
             Case{"first-run pick keeps only the chosen song", 0, true, false, 1, true, {1}, 0, {}, 1},
             Case{"unlocked song", 3, false, false, 2, true, start, 3, {}, 0},
             Case{"locked song for a ticket", 1, false, false, 5, true, {0, 1, 2, 5}, 0, {}, 0},
             Case{"locked song for an earned ad",
                  0,
                  false,
                  true,
                  7,
                  true,
                  {0, 1, 2, 7},
                  0,
                  {"BtnPlayWithAd"},
                  0},
             Case{"locked song, ad not earned", 0, false, false, 7, false, start, 0, {"BtnPlayWithAd"}, 0},
         }) {
        SCOPED_TRACE(c.name);
        MenuWorld menus;
        menus.Unlocked(start);
        menus.data->SetTicket(c.tickets);
        // CoinFake starts level with the ticket count because both are compared with the same
        // expected number at the end; a path that spends one ticket must lower both from 1 to 0.
        menus.data->CoinFake = c.tickets;
        menus.rewardEarned = c.isEarned;
        if (c.isFirstRunPick) {
            MenuWorld::StandIn(eUIName::SelectSongFirstPlay);
            menus.manager->Push(eUIName::SelectSongFirstPlay);
        }
        ItemSelectSong* card = MakeCard(menus, c.song);
        // The fixture's ad hooks answer inside the call, so by the time Press returns the reward
        // result is already delivered and no frames are needed for it.
        card->playButton->Press();

        // Steps frames until the play scene is active, so it must come before the state checks.
        // The unearned ad case runs through the full 300 frames, which shows that no late load
        // follows.
        EXPECT_EQ(menus.ReachesPlay(), c.expectPlay);
        EXPECT_EQ(menus.data->CurrentLevel(), c.expectPlay ? c.song : 0);
        EXPECT_EQ(menus.data->ListIDLeveUnLock(), c.expectUnlocked);
        EXPECT_EQ(menus.data->Ticket(), c.expectTickets);
        EXPECT_EQ(menus.data->CoinFake, c.expectTickets);
        EXPECT_EQ(menus.rewardButtons, c.expectRewards);
        EXPECT_EQ(static_cast<int>(menus.interstitials.size()), c.expectInterstitials);
        menus.world.ExpectNoErrors();
    }
}

TEST(ItemSelectSong, LockIconsFollowTheBalanceAndTheCardShowsProgress) {
    MenuWorld menus;
    menus.Unlocked({0, 1, 2});
    // Two stars for song 1, set before its card is made; the star checks below rest on this
    // number.
    menus.data->listStarLevel()[1] = 2;
    ItemSelectSong* locked = MakeCard(menus, 9);
    ItemSelectSong* played = MakeCard(menus, 1);
    ItemSelectSong* fresh = MakeCard(menus, 0);

    EXPECT_TRUE(Shown(locked->adsIcon));
    EXPECT_FALSE(Shown(locked->ticketIcon));
    EXPECT_FALSE(locked->recordButton->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(played->adsIcon) || Shown(played->ticketIcon));
    EXPECT_TRUE(played->recordButton->gameObject()->activeSelf());

    // A ticket credited anywhere swaps the locked card's ad icon for the ticket icon.
    AddItemEffectManager::SetData(ItemResourceType::ticket, 1);
    // The card is not initialised again between the credit and this check, so the swap must come
    // from the card reacting to the balance change.
    EXPECT_FALSE(Shown(locked->adsIcon));
    EXPECT_TRUE(Shown(locked->ticketIcon));

    // Stars once a song has any, else its difficulty.
    EXPECT_TRUE(Shown(played->starGroup));
    EXPECT_FALSE(Shown(played->difficulty));
    // With 2 stars, index 1 is the second star and carries the lit sprite starSprites[1], while
    // index 2 is the third and keeps starSprites[0].
    EXPECT_EQ(played->stars[1]->sprite, played->starSprites[1]);
    EXPECT_EQ(played->stars[2]->sprite, played->starSprites[0]);
    EXPECT_FALSE(Shown(fresh->starGroup));
    EXPECT_TRUE(Shown(fresh->difficulty));
    EXPECT_FALSE(fresh->difficultyTxt->text.empty());
    EXPECT_FALSE(played->nameSong->text.empty());
    EXPECT_NE(played->iconSong->sprite, nullptr);
    menus.world.ExpectNoErrors();
}

TEST(ItemSelectSong, ASongIdThatNamesNothingHidesTheCard) {
    MenuWorld menus;
    menus.world.AllowError("song 40 is not in the song table");
    ItemSelectSong* card = MakeCard(menus, 40);
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_TRUE(menus.world.log().Contains("song 40 is not in the song table"));
    // The same card takes a valid id afterwards and must come back, so hiding is a state that
    // InitItem reverses.
    card->InitItem(4);
    EXPECT_TRUE(card->gameObject()->activeSelf());
}

TEST(ItemSelectSong, PreviewAnnouncesItsSongAndASecondPressStopsIt) {
    MenuWorld menus;
    std::vector<int> announced;
    struct Listener : engine::Behaviour {
        std::vector<int>* out = nullptr;
        void OnReview(engine::Component*, const std::optional<Varnel::EventParams>& values) {
            // The song id travels as the first event value and must be an int: any_cast throws on
            // another type, and at(0) throws on an empty list.
            out->push_back(std::any_cast<int>(values->at(0)));
        }
    };
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    listener->out = &announced;
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::ReviewSong,
                                              Varnel::EventListener(listener, &Listener::OnReview));
    ItemSelectSong* card = MakeCard(menus, 6);
    card->playSoundButton->Press();
    EXPECT_TRUE(card->isPlaySong);
    EXPECT_TRUE(Shown(card->groupSelectPlay));
    EXPECT_EQ(announced, std::vector<int>{6});

    card->playSoundButton->Press();
    EXPECT_FALSE(card->isPlaySong);
    EXPECT_FALSE(Shown(card->groupSelectPlay));
    EXPECT_EQ(card->iconState->sprite, card->playSoundStates[0]);
    // Still a single entry: stopping a preview posts no second ReviewSong event.
    EXPECT_EQ(announced, std::vector<int>{6});
}

TEST(AddItemEffectManager, SetDataCreditsAndSpendsButNeverBelowZero) {
    struct Case {
        const char* name;
        ItemResourceType type;
        int amount;
        bool expectDone;
        int expectTickets;
        int expectDiamonds;
    };
    // Starting from 3 tickets and 5 diamonds, spending exactly 5 diamonds is allowed and leaves 0,
    // while spending 4 tickets is refused and leaves 3. Skin has no balance here, yet the call
    // reports success with both numbers unchanged.
    for (const Case& c : {Case{"ticket spend", ItemResourceType::ticket, -1, true, 2, 5},
                          Case{"ticket credit", ItemResourceType::ticket, 10, true, 13, 5},
                          Case{"diamond spend", ItemResourceType::Diamond, -5, true, 3, 0},
                          Case{"spend over the balance", ItemResourceType::ticket, -4, false, 3, 5},
                          Case{"no balance kind", ItemResourceType::Skin, 5, true, 3, 5}}) {
        SCOPED_TRACE(c.name);
        MenuWorld menus;
        menus.world.AllowError("is more than the balance");
        menus.data->SetTicket(3);
        menus.data->SetDiamond(5);
        menus.data->CoinFake = 3;
        int posts = 0;
        struct Counter : engine::Behaviour {
            int* posts = nullptr;
            void OnData(engine::Component*, const std::optional<Varnel::EventParams>&) { ++*posts; }
        };
        auto* counter = engine::GameObject::Create("Counter")->AddComponent<Counter>();
        counter->posts = &posts;
        Varnel::EventDispatcher::RegisterListener(Varnel::EventID::UpdateData,
                                                  Varnel::EventListener(counter, &Counter::OnData));

        EXPECT_EQ(AddItemEffectManager::SetData(c.type, c.amount), c.expectDone);
        EXPECT_EQ(menus.data->Ticket(), c.expectTickets);
        EXPECT_EQ(menus.data->CoinFake, c.expectTickets);
        EXPECT_EQ(menus.data->Diamond(), c.expectDiamonds);
        // UpdateData goes out once for a call that succeeds, including the Skin case that changes
        // no balance, and not at all for a refused spend.
        EXPECT_EQ(posts, c.expectDone ? 1 : 0);
    }
}

} // namespace
} // namespace menutest
