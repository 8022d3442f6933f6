/*
 * Opens the settings popup over the home scene of the whole game and checks its volume slider, its
 * closing with or without an ad, its vibration switch and its language list; the version line is
 * checked without a world. The tests work the popup's own widgets through SetValue and onClick,
 * then compare the stored GameData, the widgets and the recorded analytics events.
 */
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "services/ads/ad_simulation.h"

#include "game/config/game_config.h"
#include "game/menus/setting_popup.h"
#include "game/state/game_data.h"

#include <gtest/gtest.h>

#include "home_world.h"

namespace {

using Varnel::UIManager::eUIName;

TEST(SettingPopup, VersionLineAddsTheBuildUnlessItIsZero) {
    EXPECT_EQ(SettingPopup::VersionLine("1.2.3", "0"), "Ver 1.2.3");
    EXPECT_EQ(SettingPopup::VersionLine("1.2.3", "45"), "Ver 1.2.3(45)");
}

struct SettingsWorld : HomeWorld {
    // Gives nullptr when the pushed screen is not a SettingPopup, so callers assert on the result.
    // Reaching home is checked with EXPECT because the ASSERT macros of GoogleTest cannot be used
    // in a function that returns a value.
    SettingPopup* Open() {
        EXPECT_TRUE(ReachHome());
        Varnel::UIManager::BaseUI* screen = MenuScreens::Push(eUIName::SettingPopup);
        game.world.Step(30);
        return dynamic_cast<SettingPopup*>(screen);
    }
    int VolumeReports() const {
        int count = 0;
        for (const nlohmann::ordered_json& e : GameWorld::Events("game_screen"))
            if (Param(e, "button") == "BtnVolume")
                ++count;
        return count;
    }
};

TEST(SettingPopup, OneSliderSetsMusicAndSoundWithSoundSilentAtTwoTenths) {
    struct Case {
        float slider;
        float music;
        float sfx;
    };
    SettingsWorld world;
    SettingPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    GameData* data = GameData::Instance();
    // Music follows the slider throughout, while sound drops to zero near 0.2: 0.2009 is still
    // silent and 0.202 is not. The cases share one popup and their order takes the sound off, on,
    // off and on again, so both directions are covered.
    for (const Case& c : {Case{0.2f, 0.2f, 0.0f}, Case{0.25f, 0.25f, 0.25f}, Case{0.2009f, 0.2009f, 0.0f},
                          Case{0.202f, 0.202f, 0.202f}, Case{1.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.slider);
        popup->_musicVolume.Get()->SetValue(c.slider);
        EXPECT_FLOAT_EQ(data->MusicVolume(), c.music);
        EXPECT_FLOAT_EQ(data->SoundFXVolume(), c.sfx);
    }
    world.game.world.ExpectNoErrors();
}

TEST(SettingPopup, ClosesWithOrWithoutAnAdAndReportsTheVolumeOnlyWhenMoved) {
    struct Case {
        bool isMoved;
        bool isNoAds;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.isMoved);
        // Each case needs its own world because the counts below are exact: the first case shows
        // one interstitial and the second expects none.
        SettingsWorld world;
        services::AdSimulation::SetNoAds(c.isNoAds);
        SettingPopup* popup = world.Open();
        ASSERT_NE(popup, nullptr);
        if (c.isMoved)
            popup->_musicVolume.Get()->SetValue(0.5f);
        popup->closeBtn2.Get()->onClick.Invoke();
        EXPECT_TRUE(
            world.game.StepUntil([] { return !MenuScreens::IsShowing(eUIName::SettingPopup); }, 20 * 60))
            << "the popup closes once the interstitial, if any, is over";
        EXPECT_EQ(world.VolumeReports(), c.isMoved ? 1 : 0);
        // HomeWorld switches the start-up ads off through the remote values, so an interstitial
        // counted here comes from closing the popup.
        int shown = 0;
        for (const nlohmann::ordered_json& ad : GameWorld::Events("ads"))
            shown += Param(ad, "ad_format") == "interstitial" && Param(ad, "ad_state") == "ShowSuccess";
        EXPECT_EQ(shown, c.isNoAds ? 0 : 1);
        world.game.world.ExpectNoErrors();
    }
}

TEST(SettingPopup, VibrationSwitchFlipsTheStoredSwitchAndItsFace) {
    SettingsWorld world;
    SettingPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    GameData* data = GameData::Instance();
    const bool before = data->Vibrate();
    // The starting value is read from the save rather than assumed, so the test holds whichever
    // way the switch starts.
    EXPECT_EQ(popup->_vibraON.Get()->activeSelf(), before);
    popup->_vibrationButton.Get()->onClick.Invoke();
    EXPECT_EQ(data->Vibrate(), !before);
    EXPECT_EQ(popup->_vibraON.Get()->activeSelf(), !before);
    EXPECT_EQ(popup->_vibraOFF.Get()->activeSelf(), before);
    bool isReported = false;
    // The event carries the new value as capitalised text: a switch that was on before the click
    // reports False.
    for (const nlohmann::ordered_json& e : GameWorld::Events("game_screen"))
        isReported |= Param(e, "button") == "BtnVibration" &&
                      Param(e, "button_value_string") == (before ? "False" : "True");
    EXPECT_TRUE(isReported);
}

TEST(SettingPopup, ChoosingALanguageMovesTheCheckUpdatesTheLabelAndClosesTheList) {
    SettingsWorld world;
    SettingPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    popup->_selectLanguageButton.Get()->onClick.Invoke();
    world.game.world.Step();
    ASSERT_TRUE(popup->_languagePanel.Get()->activeSelf());
    const int rows =
        static_cast<int>(GameConfig::Instance()->LanguageResourceData->languageResourceInfors.size());
    ASSERT_EQ(static_cast<int>(popup->_listLanguage.size()), rows);

    // Used as an index without a check, so the language data needs at least four rows.
    const int chosen = 3;
    popup->_listLanguage[chosen].Get()->languageButton.Get()->onClick.Invoke();
    world.game.world.Step();
    EXPECT_EQ(GameData::Instance()->CurrenLanguage(), chosen);
    // Going over all the rows also shows that the row checked before has lost its mark.
    for (int k = 0; k < rows; ++k)
        EXPECT_EQ(popup->_listLanguage[static_cast<std::size_t>(k)].Get()->checkIcon.Get()->activeSelf(),
                  k == chosen)
            << "row " << k;
    EXPECT_EQ(popup->_languageSelectedTxt.Get()->text, *GameConfig::Instance()->GetLanguageName(chosen));
    EXPECT_FALSE(popup->_languagePanel.Get()->activeSelf());

    // Opening the list again keeps the same rows.
    popup->_selectLanguageButton.Get()->onClick.Invoke();
    EXPECT_EQ(static_cast<int>(popup->_listLanguage.size()), rows);
    world.game.world.ExpectNoErrors();
}

TEST(SettingPopup, AStoredLanguageThatNamesNoRowFallsBackToTheFirst) {
    SettingsWorld world;
    ASSERT_TRUE(world.ReachHome());
    // The bad value has to be stored before the popup is pushed, which is why this test does not
    // use Open. No frame is stepped after the push, so the fallback must happen while the popup
    // opens, and it must also replace the stored 99 with 0.
    GameData::Instance()->SetCurrenLanguage(99);
    auto* popup = dynamic_cast<SettingPopup*>(MenuScreens::Push(eUIName::SettingPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_languageSelectedTxt.Get()->text, *GameConfig::Instance()->GetLanguageName(0));
    EXPECT_EQ(GameData::Instance()->CurrenLanguage(), 0);
    EXPECT_TRUE(world.game.world.log().Contains("stored language 99 names no row"));
}

} // namespace
