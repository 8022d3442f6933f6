/*
 * Defines the numbered keys under which single values are saved, and checks the numbering while
 * compiling. One macro list is expanded here into the enumerators of eData, the kStoredKeys table
 * and the cases of SaveKeyOf, so number and name agree in all three. GameData passes an eData
 * value with each save, and SaveKeyOf gives the number and text name for such a value. A new
 * stored key takes one line at its place in the number order, plus a field of the same name in
 * DataField.
 */
#pragma once

#include "toolkit/save/save_key.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Varnel::SaveData {

// The stored keys, by member name and number, in increasing number. The
// enumeration, the name table and the load and save passes are all expanded
// from this one list. A member's name forms its file name, so names never
// change; numbers not listed are free.
#define RINGSTEP_SAVE_KEYS(X)                                                                                \
    X(FirstOpen, 1)                                                                                          \
    X(FirstPlay, 2)                                                                                          \
    X(Rated, 3)                                                                                              \
    X(ClaimedFirstGift, 5)                                                                                   \
    X(ShowSelectCategory, 6)                                                                                 \
    X(GDPR, 7)                                                                                               \
    X(GDPRShowed, 8)                                                                                         \
    X(levelTutNoInter, 9)                                                                                    \
    X(MuteAll, 13)                                                                                           \
    X(Music, 14)                                                                                             \
    X(SoundFX, 15)                                                                                           \
    X(Vibrate, 16)                                                                                           \
    X(MasterVolume, 17)                                                                                      \
    X(MusicVolume, 18)                                                                                       \
    X(SoundFXVolume, 19)                                                                                     \
    X(isHardMode, 20)                                                                                        \
    X(isLightMode, 21)                                                                                       \
    X(Ticket, 22)                                                                                            \
    X(Diamond, 23)                                                                                           \
    X(VictoryCount, 24)                                                                                      \
    X(LoseCount, 25)                                                                                         \
    X(PlayCount, 26)                                                                                         \
    X(CurPercentProgress, 27)                                                                                \
    X(CurRewardProgress, 28)                                                                                 \
    X(isShowTut, 29)                                                                                         \
    X(isFirstRevive, 31)                                                                                     \
    X(CurrentLevel, 32)                                                                                      \
    X(LevelUnlocked, 33)                                                                                     \
    X(CurrentSongID, 34)                                                                                     \
    X(CurrentSongID_Tut, 35)                                                                                 \
    X(ListLevelUnlockID, 36)                                                                                 \
    X(DictLevelPlayInfoData, 37)                                                                             \
    X(listStarLevel, 38)                                                                                     \
    X(listScoreLevel, 39)                                                                                    \
    X(SkinSelectedID, 40)                                                                                    \
    X(StepSelectedID, 41)                                                                                    \
    X(StepTypeSelectedID, 42)                                                                                \
    X(StepColorSelectedID, 43)                                                                               \
    X(TubeSelectedID, 44)                                                                                    \
    X(BgrSelectedID, 45)                                                                                     \
    X(SplineSelectedID, 46)                                                                                  \
    X(TrySkinSelectedID, 47)                                                                                 \
    X(LastSkinSelectedID, 48)                                                                                \
    X(ListSkinUnlockedID, 49)                                                                                \
    X(ListStepUnlockedID, 50)                                                                                \
    X(ListTubeUnlockedID, 51)                                                                                \
    X(ListBgrUnlockedID, 52)                                                                                 \
    X(ListStepTypeUnlockedID, 53)                                                                            \
    X(ListStepColorUnlockedID, 54)                                                                           \
    X(ListSplineUnlockedID, 55)                                                                              \
    X(ListSkinAdsID, 56)                                                                                     \
    X(ListStepAdsID, 57)                                                                                     \
    X(ListTubeAdsID, 58)                                                                                     \
    X(ListBgrAdsID, 59)                                                                                      \
    X(ListSplineAdsID, 60)                                                                                   \
    X(ListStepTypeAdsID, 61)                                                                                 \
    X(ListStepColorAdsID, 62)                                                                                \
    X(DayLogin, 63)                                                                                          \
    X(DayDailyReward, 64)                                                                                    \
    X(StartAngleSpin, 66)                                                                                    \
    X(CanSpin, 67)                                                                                           \
    X(TimeSpin, 68)                                                                                          \
    X(CountDownTimeSpin, 69)                                                                                 \
    X(ListIdSkinSpin, 70)                                                                                    \
    X(ProgressSkinVictoryCurrentCount, 71)                                                                   \
    X(ListIdSkinVictoryProgressDisplayed, 72)                                                                \
    X(CurrentLanguage, 73)                                                                                   \
    X(coinEventNoel, 85)                                                                                     \
    X(countAnySong, 86)                                                                                      \
    X(countPerfect, 87)                                                                                      \
    X(countAnySongNoMiss, 88)                                                                                \
    X(ListRewardNoelClaim, 89)                                                                               \
    X(curentTimeEventNoel, 90)                                                                               \
    X(ListClaimedQuestNoel, 91)                                                                              \
    X(isFirstBackHome, 92)

// None and countInterAdmob are members without a stored value: no field, no file.
enum class eData : std::int32_t {
    // Written by hand because they must not reach kStoredKeys, which is expanded from the list
    // alone. Their numbers, 0 and 12, are therefore closed to the list, and the check below
    // enforces that.
    None = 0,
    countInterAdmob = 12,
// Turns each list entry into one enumerator: X(Ticket, 22) becomes "Ticket = 22,". The macro is
// undefined straight after use, so it does not leak into files that include this header.
#define RINGSTEP_SAVE_KEY_MEMBER(name, number) name = number,
    // The numbers are given explicitly, so a gap in the list, such as 9 followed by 13, does not
    // shift the members after it.
    RINGSTEP_SAVE_KEYS(RINGSTEP_SAVE_KEY_MEMBER)
#undef RINGSTEP_SAVE_KEY_MEMBER
};

// Every stored key, in increasing number.
inline constexpr std::array kStoredKeys = {
#define RINGSTEP_SAVE_KEY_INFO(name, number) SaveKeyInfo{number, #name},
    RINGSTEP_SAVE_KEYS(RINGSTEP_SAVE_KEY_INFO)
#undef RINGSTEP_SAVE_KEY_INFO
};

namespace detail {

// Being constexpr, this runs inside the static_assert below and costs nothing when the game runs.
// It stops at the first broken rule and returns only false, so a failed build does not tell which
// entry is at fault; look at the entry last added or moved.
constexpr bool StoredKeysAscendAndNamesDiffer() {
    // The table's size is deduced from the list, so a new entry is covered without changing a
    // count here.
    for (size_t i = 0; i < kStoredKeys.size(); ++i) {
        // An enumeration accepts two members with the same value, so without this test a listed
        // key could share its number with None or countInterAdmob.
        if (kStoredKeys[i].number == 0 || kStoredKeys[i].number == 12) {
            return false;
        }
        // The order must be strict, so comparing neighbours is enough to prove that no number
        // occurs twice anywhere. For example, 9 then 13 passes, while 13 then 13 or 14 then 13
        // fails. The first entry has no neighbour before it and is skipped by the test on i.
        if (i > 0 && kStoredKeys[i - 1].number >= kStoredKeys[i].number) {
            return false;
        }
        // Names follow no order, so each one is compared with all the names before it. The work
        // grows with the square of the list's length, but it is done by the compiler.
        for (size_t k = 0; k < i; ++k) {
            // Because a key's name forms its file name, two keys with one name would write to the
            // same file and overwrite each other's value.
            if (kStoredKeys[k].name == kStoredKeys[i].name) {
                return false;
            }
        }
    }
    // Reached only when every entry has passed; an empty table would pass as well.
    return true;
}

// Stops the build when the list breaks a rule, before any save could be written under a wrong or
// shared key. Since it stands in the header, each source file that includes the header makes the
// check.
static_assert(StoredKeysAscendAndNamesDiffer(),
              "save keys must ascend, avoid 0 and 12, and have unique names");

} // namespace detail

// The key's number and member name; None and countInterAdmob included, a
// number outside the enumeration gives an empty name.
constexpr SaveKeyInfo SaveKeyOf(eData key) {
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a member left without a case. Values that match no case fall through to the return at the
    // end.
    switch (key) {
    // The two hand-written members need their own cases, since the expansion below covers only the
    // listed keys. Their texts must be kept equal to the enumerator names by hand.
    case eData::None:
        return {0, "None"};
    case eData::countInterAdmob:
        return {12, "countInterAdmob"};
// Builds one case for each entry: for Ticket it returns {22, "Ticket"}. The # operator makes the
// text from the member's spelling, so renaming a member in the list changes the text too, and with
// it the file name.
#define RINGSTEP_SAVE_KEY_CASE(name, number)                                                                 \
    case eData::name:                                                                                        \
        return {number, #name};
        // Two entries with the same number would give two equal case labels here, which the
        // language also refuses.
        RINGSTEP_SAVE_KEYS(RINGSTEP_SAVE_KEY_CASE)
#undef RINGSTEP_SAVE_KEY_CASE
    }
    // The enumeration has a fixed underlying type, so an integer cast to eData may hold a number
    // that no member has. For example, 10 is not in use and comes back as {10, empty}. The caller
    // can tell an unknown key by its empty name while still having the number to report.
    return {static_cast<int>(key), {}};
}

} // namespace Varnel::SaveData
