#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/menus/item_select_song.h"
#include "game/menus/select_song_popup.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menutest {
namespace {

SelectSongPopup* OpenList(MenuWorld& menus) {
    auto* list = dynamic_cast<SelectSongPopup*>(menus.manager->Push(eUIName::SelectSongPopup));
    menus.Frames(30); // the open clip
    return list;
}

TEST(SelectSongPopup, ShowsSong32FirstThenSongs0To31TopDown) {
    MenuWorld menus;
    SelectSongPopup* list = OpenList(menus);
    ASSERT_EQ(list->itemSelectSongs.size(), static_cast<std::size_t>(GameConfig::TotalLevel));
    std::vector<int> shown;
    float previousY = 1e9f;
    for (const auto& card : list->itemSelectSongs) {
        shown.push_back(card->idSong);
        const float y = static_cast<engine::RectTransform*>(card->transform())->anchoredPosition().y;
        EXPECT_LT(y, previousY);
        previousY = y;
    }
    std::vector<int> expected{32};
    for (int id = 0; id < 32; ++id)
        expected.push_back(id);
    EXPECT_EQ(shown, expected);
    menus.world.ExpectNoErrors();
}

TEST(SelectSongPopup, OnlyOneCardPreviewsAtATimeAndClosingStopsIt) {
    MenuWorld menus;
    SelectSongPopup* list = OpenList(menus);
    ItemSelectSong* first = list->itemSelectSongs[1].Get();
    ItemSelectSong* second = list->itemSelectSongs[2].Get();
    first->playSoundButton->Press();
    second->playSoundButton->Press();
    EXPECT_FALSE(first->isPlaySong);
    EXPECT_EQ(first->iconState->sprite, first->playSoundStates[0]);
    EXPECT_TRUE(second->isPlaySong);
    EXPECT_EQ(second->iconState->sprite, second->playSoundStates[1]);

    list->Pop();
    EXPECT_FALSE(second->isPlaySong);
    menus.world.ExpectNoErrors();
}

// A play lets go of the icons; the cards still show theirs until home goes,
// and the list shows every icon again when it next opens.
TEST(SelectSongPopup, ReleasedIconsComeBackWhenTheListOpensAgain) {
    MenuWorld menus;
    SelectSongPopup* list = OpenList(menus);
    std::vector<std::shared_ptr<const engine::Sprite>> shown;
    for (const auto& card : list->itemSelectSongs)
        shown.push_back(card->iconSong->sprite);
    ASSERT_NE(shown.front(), nullptr);

    ItemSelectSong::ReleaseIcons();
    EXPECT_EQ(list->itemSelectSongs.front()->iconSong->sprite, shown.front());
    list->Pop();
    menus.Frames(30);
    list = OpenList(menus);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        SCOPED_TRACE(k);
        const std::shared_ptr<const engine::Sprite>& icon = list->itemSelectSongs[k]->iconSong->sprite;
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon, shown[k]) << "read again";
        EXPECT_FALSE(icon->texture->isPlaceholder());
        EXPECT_EQ(icon->texture->name(), shown[k]->texture->name());
    }
    menus.world.ExpectNoErrors();
}

// The list is hidden and shown again, not rebuilt: its cards and buttons must
// not pile up handlers, or one press would buy a song twice.
TEST(SelectSongPopup, AReusedListCarriesOneHandlerPerButton) {
    MenuWorld menus;
    menus.data->SetTicket(5);
    SelectSongPopup* list = OpenList(menus);
    list->backBtn->Press();
    menus.Frames(30); // the close clip, then the list hides
    EXPECT_FALSE(menus.manager->IsShowing(eUIName::SelectSongPopup));

    SelectSongPopup* again = OpenList(menus);
    ASSERT_EQ(again, list) << "the hidden list is reused";
    ASSERT_EQ(again->itemSelectSongs.size(), static_cast<std::size_t>(GameConfig::TotalLevel));
    // Song 10, locked, bought for one ticket.
    ItemSelectSong* card = again->itemSelectSongs[11].Get();
    ASSERT_EQ(card->idSong, 10);
    card->playButton->Press();
    EXPECT_EQ(menus.data->Ticket(), 4);
    EXPECT_TRUE(menus.ReachesPlay());
    menus.world.ExpectNoErrors();
}

} // namespace
} // namespace menutest
