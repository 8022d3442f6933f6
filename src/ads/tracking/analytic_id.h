/*
 * Defines, inside one class, the enums for ad placements, play states, screens, buttons and ad
 * results, plus a nested set of event tokens. Each enum is written as a list macro of (name,
 * number) pairs, handed to RINGSTEP_NAMED_ENUM and undefined right after, so the list names do not
 * leak into including files. The numbers are explicit and have gaps, as in AdsType, where rewarded
 * is 3 and app_open is 5, so a member's position in the list is not its value. StateButton and
 * TypeResources have no none member: their zero is open and ticket, real choices rather than
 * "unset".
 */
#pragma once

#include "sdk/analytics/named_enum.h"

#include <string>

// Names shared by the ad placements, the play and the analytics events: the
// placement a caller passes to the ad calls, the play states and game modes of
// the gameplay controller, and a few names other screens send.
class AnalyticID {
public:
    // clang-format off
#define RINGSTEP_LOCATION_TRACKING(X)                                                                        \
    X(none, 0) X(main_menu, 1) X(gameplay, 2) X(spin_popup, 3) X(daily_reward_popup, 4) X(skin_popup, 5)     \
    X(coin_ads_shop, 9) X(diamond_ads_shop, 10) X(lose_popup, 11) X(victory_popup, 12)                       \
    X(x2_reward_victory, 13) X(revive_popup, 14) X(x2_reward_spin, 15)                                       \
    X(unlock_by_diamond_skin_popup, 16) X(unlock_by_coin_skin_popup, 17) X(random_skin_coin, 18)             \
    X(random_skin_diamond, 19) X(more_coin_skin_popup, 20) X(unlock_by_ads_skin_popup, 21)                   \
    X(new_skin_popup, 22) X(more_time_popup, 23) X(booster_popup, 24) X( bonus_diamond_ads_shop, 25)         \
    X(x2_daily_reward, 26) X(bonus_x2_daily_reward, 27) X(bonus_more_time, 28) X(bonus_revive_popup, 29)     \
    X(bonus_try_skill, 30) X( skill_popup, 31) X(coin_ads_shop_skin, 32) X(bonus_skin_popup, 33)             \
    X(bonus_coin_ads_skin_popup, 34) X(bonus_skin_ads_skin_popup, 35) X( unlock_skin_ads_skin_popup, 36)     \
    X(bonus_x2_reward_victory, 37) X(close_victory_popup, 38) X(bonus_get_new_skin, 39)                      \
    X(get_new_skin, 40) X(get_diamond_new_skin, 41) X(spin_ads, 42) X(bonus_spin_ads, 43)                    \
    X(bonus_x2_reward_spin, 44) X(setting_replay, 45) X(setting_back_home, 46) X(splash, 47)                 \
    X(gift_end_level, 48) X(next_win_popup, 49) X(home_win_popup, 52) X(replay_win_popup, 53)                \
    X(home_lose_popup, 54) X(replay_lose_popup, 55) X(select_song_first_time, 57) X(inter_resume, 58)        \
    X(inter_start_game, 59) X(homeui, 60) X(select_song_popup, 61) X(try_ads_export_mp3, 62)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, LocationTracking, RINGSTEP_LOCATION_TRACKING)
#undef RINGSTEP_LOCATION_TRACKING

    // clang-format off
#define RINGSTEP_GAME_PLAY_STATE(X)                                                                          \
    X(none, 0) X(victory, 1) X(lose, 2) X(die, 3) X(revive, 4) X(quit, 5) X(skip, 6) X(pause, 7)             \
    X(playing, 8) X(replay, 9)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, GamePlayState, RINGSTEP_GAME_PLAY_STATE)
#undef RINGSTEP_GAME_PLAY_STATE

#define RINGSTEP_GAME_MODE_NAME(X) X(none, 0) X(chill, 1) X(hard, 2)
    RINGSTEP_NAMED_ENUM(friend, GameModeName, RINGSTEP_GAME_MODE_NAME)
#undef RINGSTEP_GAME_MODE_NAME

    // clang-format off
#define RINGSTEP_ADS_TYPE(X)                                                                                 \
    X(none, 0) X(banner, 1) X(interstitial, 2) X(rewarded, 3) X(app_open, 5) X(collapsible_banner, 6)        \
    X(native, 7)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, AdsType, RINGSTEP_ADS_TYPE)
#undef RINGSTEP_ADS_TYPE

    // Sent by the native-ad slots as "more_game_state".
    // clang-format off
#define RINGSTEP_MONETIZATION_STATE(X)                                                                       \
    X(none, 0) X(click, 1) X(loaded, 2) X(completed, 3) X(pending, 4) X(load_failed, 5)                      \
    X(show_failed, 6) X(deny, 7) X(show_success, 8) X(close, 9) X(failed, 10) X(request, 11)                 \
    X(show_request, 12) X(server_ready, 13) X(interval_ready, 14) X(server_failed, 15)                       \
    X(interval_failed, 16)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, MonetizationState, RINGSTEP_MONETIZATION_STATE)
#undef RINGSTEP_MONETIZATION_STATE

    // clang-format off
#define RINGSTEP_SCREEN_ID(X)                                                                                \
    X(none, 0) X(home, 1) X(gameplay, 2) X(setting, 3) X(pause, 4) X(skin_shop, 6) X(spin, 7)                \
    X(daily_reward, 8) X(victory, 9) X(lose, 10) X(revive, 11) X(newSkinPopup, 12) X(selectMode, 13)         \
    X(boosterBattle, 14) X(newskin, 15) X(skill, 16) X(special, 17) X(selectmode, 18)                        \
    X(more_diamond, 19) X(more_coin, 20) X(more_time, 21) X(win_mode_run, 22) X(editProfile, 23)             \
    X(booster, 24) X(boosterRunMode, 25) X(gameplayRunMode, 26) X(gameplayRglMode, 27)                       \
    X(selectCategory, 31) X(selectFirstSong, 32) X(giftEndLevel, 33) X(selectSong, 34)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, ScreenID, RINGSTEP_SCREEN_ID)
#undef RINGSTEP_SCREEN_ID

    // clang-format off
#define RINGSTEP_BUTTON_ID(X)                                                                                \
    X(none, 0) X(play, 1) X(home, 2) X(close, 3) X(open, 4) X(setting, 5) X(sound, 6) X(music, 7)            \
    X(vibration, 8) X(more_coin, 9) X(more_diamond, 10) X(no_thanks, 15) X(get, 16) X(trying, 17)            \
    X(select, 18) X( pause, 19) X(replay, 20) X(resume, 21) X(buy_free, 22) X(buy_by_diamond, 24)            \
    X(buy_by_coin, 25) X(open_free, 26) X(open_by_ads, 27) X(open_by_coin, 28) X(open_by_diamond, 29)        \
    X(x2_reward_free, 30) X(x2_reward_ads, 31) X(get_it, 32) X(continues, 33) X(revive_free, 34)             \
    X(revive_ads, 35) X(rewards_free, 36) X(rewards_ads, 37) X(open_spin, 38) X(spin_free, 39)               \
    X(spin_ads, 40) X(shop_skin, 42) X(special, 43) X(morecoin, 44) X(morediamond, 45)                       \
    X(selectMode1, 46) X(selectMode2, 47) X(selectMode3, 48) X(selectMode4, 49) X(moregame, 50)              \
    X(selectMode5, 51) X(selectMode6, 52) X(selectMode7, 53) X(randomByCoin, 54) X(randomByDiamond, 55)      \
    X(free_revive, 56) X(select_songs, 57) X(select_mode, 58) X(claim, 59) X(next_song, 60)                  \
    X(record, 61) X(next_song_ads, 62) X(new_song, 64) X(select_language, 65) X(spin_ticket, 66)             \
    X(ball_tab, 67) X(step_tab, 68) X(tube_tab, 69) X(bg_tab, 70) X(open_skin_ads, 71)                       \
    X(open_skin_ticket, 72) X(use, 73) X(more_game, 74) X(random_by_coin, 75) X(random_by_diamond, 76)       \
    X(playDemoSong, 78)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, ButtonID, RINGSTEP_BUTTON_ID)
#undef RINGSTEP_BUTTON_ID

#define RINGSTEP_STATE_BUTTON(X) X(open, 0) X(close, 1)
    RINGSTEP_NAMED_ENUM(friend, StateButton, RINGSTEP_STATE_BUTTON)
#undef RINGSTEP_STATE_BUTTON

#define RINGSTEP_GAME_PLAY_EVENT(X) X(none, 0) X(game_start, 1) X(game_playing, 2) X(game_end, 3)
    RINGSTEP_NAMED_ENUM(friend, GamePlayEvent, RINGSTEP_GAME_PLAY_EVENT)
#undef RINGSTEP_GAME_PLAY_EVENT

#define RINGSTEP_GAME_PLAY_PARAM(X) X(none, 0) X(level, 1) X(mode, 2) X(map, 3) X(location, 4) X(state, 5)
    RINGSTEP_NAMED_ENUM(friend, GamePlayParam, RINGSTEP_GAME_PLAY_PARAM)
#undef RINGSTEP_GAME_PLAY_PARAM

#define RINGSTEP_GAME_ECONOMY_STATE(X) X(none, 0) X(spend, 1) X(earn, 2)
    RINGSTEP_NAMED_ENUM(friend, GameEconomyState, RINGSTEP_GAME_ECONOMY_STATE)
#undef RINGSTEP_GAME_ECONOMY_STATE

#define RINGSTEP_GAME_ITEM_STATE(X) X(none, 0) X(unlock, 1) X(trying, 2) X(select, 3) X(preview, 4)
    RINGSTEP_NAMED_ENUM(friend, GameItemState, RINGSTEP_GAME_ITEM_STATE)
#undef RINGSTEP_GAME_ITEM_STATE

#define RINGSTEP_USE_BEHAVIOUR_STATE(X) X(none, 0) X(app_quit, 1) X(uninstall, 2)
    RINGSTEP_NAMED_ENUM(friend, UseBehaviourState, RINGSTEP_USE_BEHAVIOUR_STATE)
#undef RINGSTEP_USE_BEHAVIOUR_STATE

    // clang-format off
#define RINGSTEP_LEVEL_FAILED_REASON(X)                                                                      \
    X(none, 0) X(replay, 1) X(no_move_left, 2) X(out_of_move, 3) X(game_back_home, 4)
    // clang-format on
    RINGSTEP_NAMED_ENUM(friend, LevelFailedReason, RINGSTEP_LEVEL_FAILED_REASON)
#undef RINGSTEP_LEVEL_FAILED_REASON

#define RINGSTEP_TYPE_RESOURCES(X) X(ticket, 0)
    RINGSTEP_NAMED_ENUM(friend, TypeResources, RINGSTEP_TYPE_RESOURCES)
#undef RINGSTEP_TYPE_RESOURCES

    // The attribution account's event tokens. These are stand-in values: a
    // real build fills them from the attribution account.
    class AdjustEventToken {
    public:
        // Being inline, this is one string shared by the whole program however many files include
        // the header, and const keeps it fixed for the run. It is a std::string built during
        // static initialization, so another static object's constructor may rely on it if that
        // object is defined after this header is included in its file, not through a call into
        // some other file.
        inline static const std::string first_open = "fo0000";
        // A token is plain text with no type of its own. The compiler accepts any of these strings
        // where another is meant, so a mix-up between two events does not show at build time and
        // has to be caught by reading the call.
        inline static const std::string inter_click = "ic0000";
        // Must differ from inter_click and from the other tokens: the string is what tells one
        // event from another, so two equal values would merge two counts into one.
        inline static const std::string inter_impression = "ii0000";
        // The rewarded format has three tokens and the interstitial format two, the extra one
        // being reward_completed. AdsType also lists banner, app_open, collapsible_banner and
        // native, which have no token here, so code that picks a token by ad type needs a branch
        // for them.
        inline static const std::string reward_click = "rc0000";
        // Kept apart from reward_impression because a rewarded ad can be shown and then closed
        // before its reward is earned. Counting completions from the display would include those
        // views.
        inline static const std::string reward_completed = "rd0000";
        // Static like the rest, so it is read through the class name without an object. It binds
        // to a const std::string reference without a copy and stays valid until the program's
        // statics are destroyed.
        inline static const std::string reward_impression = "ri0000";
    };
};
