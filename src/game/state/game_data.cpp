/*
 * Keeps the player's saved record in memory and saves values key by key as they are set. The
 * instance that wins registration starts the load, and OnAllDataLoaded later raises the flag the
 * start-up sequence waits for. Most setters go through Store, which assigns a field of Data and
 * saves it under the key of the same name; a few also limit the value, skip an unchanged one or
 * report it to tracking. Unlock lists and ad progress are edited in place by the helpers at the
 * top, after which the calling method saves the whole list. Key and field are paired by hand, so
 * they must be kept matching.
 */
#include "game/state/game_data.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"

#include "ads/tracking/tracking_manager_custom.h"
#include "game/lifetime/game_lifetime.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data_links.h"
#include "toolkit/save/save_game_data.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

using Varnel::FirebaseService::FirebaseRemote;
using Varnel::SaveData::eData;
using Varnel::SaveData::SaveGameData;

// Song ids count from 0, so with 33 songs the last index is 32.
constexpr int kLastSongIndex = Varnel::SaveData::kSongCount - 1;

// A plain scan from the front, so the lists need not be sorted.
bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Appends id unless present; true when the list changed.
bool AddUnique(std::vector<int>& list, int id) {
    // The test keeps ids unique, which RemoveFirst relies on: it takes out one entry, and a second
    // copy would keep the item unlocked.
    if (Contains(list, id)) {
        return false;
    }
    list.push_back(id);
    return true;
}

// Returns true only when an entry was removed, so the caller can skip the save otherwise. From {0,
// 1, 2}, removing 1 leaves {0, 2} and the rest keep their order.
bool RemoveFirst(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

// Gives the offered ids that are not unlocked, in the offered order. With {11, 12, 13} offered and
// {11, 13} unlocked the result is {12}. An unlocked id that is not offered has no effect.
std::vector<int> Locked(const std::vector<int>& offered, const std::vector<int>& unlocked) {
    std::vector<int> locked;
    for (int id : offered) {
        if (!Contains(unlocked, id)) {
            locked.push_back(id);
        }
    }
    return locked;
}

// Hands back a copy, so changing it does not alter the record. An empty result means that nothing
// was ever stored for the id, which differs from an entry whose progress is 0.
std::optional<GameData::SkinAdsProgress> FindProgress(const std::vector<GameData::SkinAdsProgress>& list,
                                                      int id) {
    for (const GameData::SkinAdsProgress& entry : list) {
        if (entry.id == id) {
            return entry;
        }
    }
    return std::nullopt;
}

// Updates the first entry with p's id, or appends p; the caller saves.
void StoreProgress(std::vector<GameData::SkinAdsProgress>& list, const GameData::SkinAdsProgress& p) {
    // Matches the first entry, as FindProgress does, so a value written here is the one read back.
    for (GameData::SkinAdsProgress& entry : list) {
        if (entry.id == p.id) {
            entry.currentProgress = p.currentProgress;
            return;
        }
    }
    list.push_back(p);
}

} // namespace

// The one path by which the simple setters keep memory and file in step. It saves even when the
// value is unchanged; setters that want to avoid that compare first.
template <class T, class V> void GameData::Store(eData key, T& field, V&& value) {
    field = std::forward<V>(value);
    // The field is saved, not the argument: a moved-in list or string may be empty by now, and the
    // field already has the stored type.
    SaveGameData::SaveData(key, field);
}

// The base class has to settle first which instance is the live one, because the check below
// depends on its outcome.
void GameData::RegisterInstance() {
    SingletonComponent<GameData>::RegisterInstance();
    // A losing instance is already on its way out: it must not reload the
    // saves over the live record.
    if (!IsInstanceValid() || Instance() != this) {
        return;
    }
    // The links are registered before the load begins, so they are in place while it runs.
    RegisterGameDataLinks();
    SaveGameData::LoadAllData();
}

// Only writes the log; using the default is up to the caller. Index 40 on listStarLevel with 33
// entries gives "GameData: index 40 is outside listStarLevel (33 entries); default used".
void GameData::ReportIndexOutOfRange(const char* listName, int index, size_t size) {
    engine::Debug::LogError("GameData: index " + std::to_string(index) + " is outside " + listName + " (" +
                            std::to_string(size) + " entries); default used");
}

// The plain setters that follow share one form: no range check and no comparison, just an
// assignment and a save. A new one must name the same member in the key and in Data, as the
// compiler cannot notice a swapped pair of the same type.
void GameData::SetFirstOpen(bool value) {
    Store(eData::FirstOpen, Data.FirstOpen, value);
}
void GameData::SetFirstPlay(bool value) {
    Store(eData::FirstPlay, Data.FirstPlay, value);
}
void GameData::SetRated(bool value) {
    Store(eData::Rated, Data.Rated, value);
}
void GameData::SetClaimedFirstGift(bool value) {
    Store(eData::ClaimedFirstGift, Data.ClaimedFirstGift, value);
}
void GameData::SetShowSelectCategory(bool value) {
    Store(eData::ShowSelectCategory, Data.ShowSelectCategory, value);
}
void GameData::SetGDPR(bool value) {
    Store(eData::GDPR, Data.GDPR, value);
}
void GameData::SetGDPRShowed(bool value) {
    Store(eData::GDPRShowed, Data.GDPRShowed, value);
}
void GameData::SetLevelTutNoInter(bool value) {
    Store(eData::levelTutNoInter, Data.levelTutNoInter, value);
}
void GameData::SetMuteAll(bool value) {
    Store(eData::MuteAll, Data.MuteAll, value);
}
void GameData::SetMusic(bool value) {
    Store(eData::Music, Data.Music, value);
}
void GameData::SetSoundFX(bool value) {
    Store(eData::SoundFX, Data.SoundFX, value);
}
void GameData::SetVibrate(bool value) {
    Store(eData::Vibrate, Data.Vibrate, value);
}
void GameData::SetMasterVolume(float value) {
    Store(eData::MasterVolume, Data.MasterVolume, value);
}
void GameData::SetMusicVolume(float value) {
    Store(eData::MusicVolume, Data.MusicVolume, value);
}
void GameData::SetSoundFXVolume(float value) {
    Store(eData::SoundFXVolume, Data.SoundFXVolume, value);
}
void GameData::SetIsHardMode(bool value) {
    Store(eData::isHardMode, Data.isHardMode, value);
}
void GameData::SetIsLightMode(bool value) {
    Store(eData::isLightMode, Data.isLightMode, value);
}
// Stores the amount as given, negative or not. DiamondFake is left alone; SetDataFake is what
// copies it.
void GameData::SetDiamond(int value) {
    Store(eData::Diamond, Data.Diamond, value);
}
void GameData::SetVictoryCount(int value) {
    Store(eData::VictoryCount, Data.VictoryCount, value);
}
void GameData::SetLoseCount(int value) {
    Store(eData::LoseCount, Data.LoseCount, value);
}
void GameData::SetPlayCount(int value) {
    Store(eData::PlayCount, Data.PlayCount, value);
}
void GameData::SetCurPercentProgress(int value) {
    Store(eData::CurPercentProgress, Data.CurPercentProgress, value);
}
void GameData::SetCurRewardProgress(int value) {
    Store(eData::CurRewardProgress, Data.CurRewardProgress, value);
}
void GameData::SetIsShowTut(bool value) {
    Store(eData::isShowTut, Data.isShowTut, value);
}
void GameData::SetIsFirstRevive(bool value) {
    Store(eData::isFirstRevive, Data.isFirstRevive, value);
}
void GameData::SetCurrentSongID(int value) {
    Store(eData::CurrentSongID, Data.CurrentSongID, value);
}
void GameData::SetCurrentSongID_Tut(int value) {
    Store(eData::CurrentSongID_Tut, Data.CurrentSongID_Tut, value);
}
void GameData::SetStepTypeSelectedID(int value) {
    Store(eData::StepTypeSelectedID, Data.StepTypeSelectedID, value);
}
void GameData::SetStepColorSelectedID(int value) {
    Store(eData::StepColorSelectedID, Data.StepColorSelectedID, value);
}
void GameData::SetTubeSelectedID(int value) {
    Store(eData::TubeSelectedID, Data.TubeSelectedID, value);
}
void GameData::SetBgrSelectedID(int value) {
    Store(eData::BgrSelectedID, Data.BgrSelectedID, value);
}
void GameData::SetSplineSelectedID(int value) {
    Store(eData::SplineSelectedID, Data.SplineSelectedID, value);
}
void GameData::SetLastSkinSelectedID(int value) {
    Store(eData::LastSkinSelectedID, Data.LastSkinSelectedID, value);
}
void GameData::SetDayDailyReward(int value) {
    Store(eData::DayDailyReward, Data.DayDailyReward, value);
}
void GameData::SetStartAngleSpin(float value) {
    Store(eData::StartAngleSpin, Data.StartAngleSpin, value);
}
void GameData::SetCanSpin(bool value) {
    Store(eData::CanSpin, Data.CanSpin, value);
}
void GameData::SetCountDownTimeSpin(float value) {
    Store(eData::CountDownTimeSpin, Data.CountDownTimeSpin, value);
}
void GameData::SetProgressSkinVictoryCurrentCount(int value) {
    Store(eData::ProgressSkinVictoryCurrentCount, Data.ProgressSkinVictoryCurrentCount, value);
}
void GameData::SetCurrentLanguage(int value) {
    Store(eData::CurrentLanguage, Data.CurrentLanguage, value);
}
void GameData::SetCoinEventNoel(int value) {
    Store(eData::coinEventNoel, Data.coinEventNoel, value);
}
void GameData::SetCountAnySong(int value) {
    Store(eData::countAnySong, Data.countAnySong, value);
}
void GameData::SetCountPerfect(int value) {
    Store(eData::countPerfect, Data.countPerfect, value);
}
void GameData::SetCountAnySongNoMiss(int value) {
    Store(eData::countAnySongNoMiss, Data.countAnySongNoMiss, value);
}
// The text is taken by value and moved on, so a caller that passes a temporary pays for no copy.
void GameData::SetCurentTimeEventNoel(std::string value) {
    Store(eData::curentTimeEventNoel, Data.curentTimeEventNoel, std::move(value));
}
void GameData::SetIsFirstBackHome(bool value) {
    Store(eData::isFirstBackHome, Data.isFirstBackHome, value);
}

// Replaces the whole table and saves it. To change one song's entry use SetLevelPlayInfoData,
// which leaves the others as they are.
void GameData::SetDictLevelPlayInfoData(LevelStats value) {
    Store(eData::DictLevelPlayInfoData, Data.DictLevelPlayInfoData, std::move(value));
}
// The list is taken over whole, whatever its length. Its default has one entry per song, and
// readers index it by song, so a replacement should keep that layout.
void GameData::SetListStarLevel(std::vector<int> value) {
    Store(eData::listStarLevel, Data.listStarLevel, std::move(value));
}
void GameData::SetListScoreLevel(std::vector<int> value) {
    Store(eData::listScoreLevel, Data.listScoreLevel, std::move(value));
}
void GameData::SetListSkinUnlockedID(std::vector<int> value) {
    Store(eData::ListSkinUnlockedID, Data.ListSkinUnlockedID, std::move(value));
}
void GameData::SetListStepUnlockedID(std::vector<int> value) {
    Store(eData::ListStepUnlockedID, Data.ListStepUnlockedID, std::move(value));
}
void GameData::SetListTubeUnlockedID(std::vector<int> value) {
    Store(eData::ListTubeUnlockedID, Data.ListTubeUnlockedID, std::move(value));
}
void GameData::SetListBgrUnlockedID(std::vector<int> value) {
    Store(eData::ListBgrUnlockedID, Data.ListBgrUnlockedID, std::move(value));
}
void GameData::SetListStepTypeUnlockedID(std::vector<int> value) {
    Store(eData::ListStepTypeUnlockedID, Data.ListStepTypeUnlockedID, std::move(value));
}
void GameData::SetListStepColorUnlockedID(std::vector<int> value) {
    Store(eData::ListStepColorUnlockedID, Data.ListStepColorUnlockedID, std::move(value));
}
void GameData::SetListSplineUnlockedID(std::vector<int> value) {
    Store(eData::ListSplineUnlockedID, Data.ListSplineUnlockedID, std::move(value));
}
void GameData::SetListSkinAdsID(std::vector<SkinAdsProgress> value) {
    Store(eData::ListSkinAdsID, Data.ListSkinAdsID, std::move(value));
}
void GameData::SetListStepAdsID(std::vector<SkinAdsProgress> value) {
    Store(eData::ListStepAdsID, Data.ListStepAdsID, std::move(value));
}
void GameData::SetListTubeAdsID(std::vector<SkinAdsProgress> value) {
    Store(eData::ListTubeAdsID, Data.ListTubeAdsID, std::move(value));
}
void GameData::SetListBgrAdsID(std::vector<SkinAdsProgress> value) {
    Store(eData::ListBgrAdsID, Data.ListBgrAdsID, std::move(value));
}
void GameData::SetListStepTypeAdsID(std::vector<SkinAdsProgress> value) {
    Store(eData::ListStepTypeAdsID, Data.ListStepTypeAdsID, std::move(value));
}
void GameData::SetListSplineAdsID(std::vector<SkinAdsProgress> value) {
    Store(eData::ListSplineAdsID, Data.ListSplineAdsID, std::move(value));
}
void GameData::SetListStepColorAdsID(std::vector<SkinAdsProgress> value) {
    Store(eData::ListStepColorAdsID, Data.ListStepColorAdsID, std::move(value));
}
void GameData::SetListIdSkinSpin(std::vector<int> value) {
    Store(eData::ListIdSkinSpin, Data.ListIdSkinSpin, std::move(value));
}
void GameData::SetListIdSkinVictoryProgressDisplayed(std::vector<int> value) {
    Store(eData::ListIdSkinVictoryProgressDisplayed, Data.ListIdSkinVictoryProgressDisplayed,
          std::move(value));
}
void GameData::SetListRewardNoelClaim(std::vector<int> value) {
    Store(eData::ListRewardNoelClaim, Data.ListRewardNoelClaim, std::move(value));
}
void GameData::SetListClaimedQuestNoel(std::vector<bool> value) {
    Store(eData::ListClaimedQuestNoel, Data.ListClaimedQuestNoel, std::move(value));
}

// Saves first and then reports the new amount as a user property. CoinFake keeps its old value
// until SetDataFake copies the amount again.
void GameData::SetTicket(int value) {
    Store(eData::Ticket, Data.Ticket, value);
    TrackingManagerCustom::SetUserProperties(TrackingManagerCustom::UserProperties::res_ticket, value);
}

// Choosing the current skin again neither saves nor reports. On a new record, where the default is
// 11, a call with 11 therefore does nothing.
void GameData::SetSkinSelectedID(int value) {
    if (value == Data.SkinSelectedID) {
        return;
    }
    Store(eData::SkinSelectedID, Data.SkinSelectedID, value);
    TrackingManagerCustom::SetUserProperties(TrackingManagerCustom::UserProperties::skin_ball, value);
}

// Has no test for an unchanged value, unlike SetSkinSelectedID, so choosing the same step again
// saves and reports once more.
void GameData::SetStepSelectedID(int value) {
    Store(eData::StepSelectedID, Data.StepSelectedID, value);
    TrackingManagerCustom::SetUserProperties(TrackingManagerCustom::UserProperties::skin_step, value);
}

// An unchanged value is not written again, and a changed one is saved without being reported to
// tracking.
void GameData::SetTrySkinSelectedID(int value) {
    if (value == Data.TrySkinSelectedID) {
        return;
    }
    Store(eData::TrySkinSelectedID, Data.TrySkinSelectedID, value);
}

void GameData::SetCurrentLevel(int value) {
    // Readers index the per-song lists with it, so a negative value is held
    // at the first song as well as a large one at the last.
    Data.CurrentLevel = std::clamp(value, 0, kLastSongIndex);
    // Compares the value as passed in, not the limited one; SetLevelUnlocked applies the upper
    // limit itself. With LevelUnlocked at 10, a call with 40 sets both to 32, and a call with 5
    // changes only CurrentLevel.
    if (value > Data.LevelUnlocked) {
        SetLevelUnlocked(value);
    }
    // Saved directly and not through Store, since the field was already assigned above. A newly
    // reached level has had LevelUnlocked saved before this point.
    SaveGameData::SaveData(eData::CurrentLevel, Data.CurrentLevel);
}

// Limits only the top end. A direct call can also lower the value: 5 after 10 stores 5. Only the
// route through SetCurrentLevel is restricted to raising it.
void GameData::SetLevelUnlocked(int value) {
    Store(eData::LevelUnlocked, Data.LevelUnlocked, std::min(value, kLastSongIndex));
}

// The record keeps the bare tick count, so only Ticks is stored and nothing else of the DateTime.
void GameData::SetDayLogin(Varnel::DateTime value) {
    Store(eData::DayLogin, Data.DayLogin, value.Ticks);
}

void GameData::SetTimeSpin(Varnel::DateTime value) {
    Store(eData::TimeSpin, Data.TimeSpin, value.Ticks);
}

// The list is written only if it changed, so unlocking a song twice costs one save. LevelUnlocked
// is a separate value and does not move.
void GameData::UnlockLevel(int id) {
    if (AddUnique(Data.ListLevelUnlockID, id)) {
        SaveGameData::SaveData(eData::ListLevelUnlockID, Data.ListLevelUnlockID);
    }
}

// Locking an id that is not in the list changes nothing and saves nothing. Ids that come with the
// defaults, such as 0, can be locked too.
void GameData::LockLevel(int id) {
    if (RemoveFirst(Data.ListLevelUnlockID, id)) {
        SaveGameData::SaveData(eData::ListLevelUnlockID, Data.ListLevelUnlockID);
    }
}

// Looks only at the list of ids, so a song at or below LevelUnlocked still counts as locked until
// UnlockLevel has added it.
bool GameData::CheckLevelUnlock(int id) const {
    return Contains(Data.ListLevelUnlockID, id);
}

// Walks the ids 0 to 32, so the result is ascending and each id occurs once. With the default list
// {0, 1, 2} it returns 3 to 32.
std::vector<int> GameData::ListIDLeveLock() const {
    std::vector<int> ids;
    for (int id = 0; id <= kLastSongIndex; ++id) {
        if (!CheckLevelUnlock(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Built from the id range instead of copying the stored list, which puts the ids in order and
// leaves out any outside 0 to 32. Together with ListIDLeveLock it covers each song exactly once.
std::vector<int> GameData::ListIDLeveUnLock() const {
    std::vector<int> ids;
    for (int id = 0; id <= kLastSongIndex; ++id) {
        if (CheckLevelUnlock(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Finds the song's statistics or creates them, so a first read also writes the save. The reference
// points into the live table: changes made through it are not saved until SetLevelPlayInfoData or
// another save of that key.
GameData::LevelPlayInfoData& GameData::GetLevelPlayInfoData(int id) {
    if (LevelPlayInfoData* stored = Data.DictLevelPlayInfoData.Find(id)) {
        return *stored;
    }
    Data.DictLevelPlayInfoData.SetElementAtKey(id, LevelPlayInfoData(id));
    SaveGameData::SaveData(eData::DictLevelPlayInfoData, Data.DictLevelPlayInfoData);
    // Looked up again so that the reference is to the stored entry and not to the temporary passed
    // in above.
    return *Data.DictLevelPlayInfoData.Find(id);
}

// The key comes from the record itself, so levelId must be set first; a default record has levelId
// 0 and would replace the statistics of song 0.
void GameData::SetLevelPlayInfoData(const LevelPlayInfoData& data) {
    Data.DictLevelPlayInfoData.SetElementAtKey(data.levelId, data);
    SaveGameData::SaveData(eData::DictLevelPlayInfoData, Data.DictLevelPlayInfoData);
}

// Unlocking does not select the skin; that takes a call to SetSkinSelectedID. As with songs, a
// repeated unlock causes no save.
void GameData::UnlockSkin(int id) {
    if (AddUnique(Data.ListSkinUnlockedID, id)) {
        SaveGameData::SaveData(eData::ListSkinUnlockedID, Data.ListSkinUnlockedID);
    }
}

// Does not touch SkinSelectedID, so a selected skin stays selected after it is locked.
void GameData::LockSkin(int id) {
    if (RemoveFirst(Data.ListSkinUnlockedID, id)) {
        SaveGameData::SaveData(eData::ListSkinUnlockedID, Data.ListSkinUnlockedID);
    }
}

bool GameData::CheckSkinUnlock(int id) const {
    return Contains(Data.ListSkinUnlockedID, id);
}

void GameData::UnlockStep(int id) {
    if (AddUnique(Data.ListStepUnlockedID, id)) {
        SaveGameData::SaveData(eData::ListStepUnlockedID, Data.ListStepUnlockedID);
    }
}

bool GameData::CheckStepUnlock(int id) const {
    return Contains(Data.ListStepUnlockedID, id);
}

void GameData::UnlockTube(int id) {
    if (AddUnique(Data.ListTubeUnlockedID, id)) {
        SaveGameData::SaveData(eData::ListTubeUnlockedID, Data.ListTubeUnlockedID);
    }
}

bool GameData::CheckTubeUnlock(int id) const {
    return Contains(Data.ListTubeUnlockedID, id);
}

// The skins on offer come from the remote configuration, so ids unknown to it are never returned.
// An empty result can mean that all are unlocked or that there is no remote instance.
std::vector<int> GameData::ListIdSkinLock() const {
    const FirebaseRemote* remote = FirebaseRemote::Instance(); // logs when there is none
    return remote ? Locked(remote->GetSkinConfig().ListTotalSkin, Data.ListSkinUnlockedID)
                  : std::vector<int>{};
}

std::vector<int> GameData::ListIdStepLock() const {
    const FirebaseRemote* remote = FirebaseRemote::Instance(); // logs when there is none
    return remote ? Locked(remote->GetStepConfig1().ListTotalStep, Data.ListStepUnlockedID)
                  : std::vector<int>{};
}

std::vector<int> GameData::ListIdTubeLock() const {
    const FirebaseRemote* remote = FirebaseRemote::Instance(); // logs when there is none
    return remote ? Locked(remote->GetTubeConfig().ListTotalTube, Data.ListTubeUnlockedID)
                  : std::vector<int>{};
}

// The result is a copy; to record a further ad, change it and pass it to SetSkinProgressAds. The
// caller decides what an absent entry means.
std::optional<GameData::SkinAdsProgress> GameData::GetSkinProgressAds(int idSkin) const {
    return FindProgress(Data.ListSkinAdsID, idSkin);
}

std::optional<GameData::SkinAdsProgress> GameData::GetStepProgressAds(int idSkin) const {
    return FindProgress(Data.ListStepAdsID, idSkin);
}

std::optional<GameData::SkinAdsProgress> GameData::GetTubeProgressAds(int idSkin) const {
    return FindProgress(Data.ListTubeAdsID, idSkin);
}

// Saves on each call, even when the progress is the same, and writes the whole list, as the list
// is stored under a single key. It does not unlock the skin when a goal is reached; that is left
// to the caller.
void GameData::SetSkinProgressAds(const SkinAdsProgress& p) {
    StoreProgress(Data.ListSkinAdsID, p);
    SaveGameData::SaveData(eData::ListSkinAdsID, Data.ListSkinAdsID);
}

void GameData::SetStepProgressAds(const SkinAdsProgress& p) {
    StoreProgress(Data.ListStepAdsID, p);
    SaveGameData::SaveData(eData::ListStepAdsID, Data.ListStepAdsID);
}

void GameData::SetTubeProgressAds(const SkinAdsProgress& p) {
    StoreProgress(Data.ListTubeAdsID, p);
    SaveGameData::SaveData(eData::ListTubeAdsID, Data.ListTubeAdsID);
}

// Tests the list of claimed rewards and changes nothing.
bool GameData::CheckRewardNoelUnlock(int id) const {
    return Contains(Data.ListRewardNoelClaim, id);
}

bool GameData::IsSkinVictoryProgressDisplayed(int id) const {
    return Contains(Data.ListIdSkinVictoryProgressDisplayed, id);
}

// Keeps each id once, so showing the same skin again causes no further save.
void GameData::SetSkinVictoryProgressDisplay(int id) {
    if (AddUnique(Data.ListIdSkinVictoryProgressDisplayed, id)) {
        SaveGameData::SaveData(eData::ListIdSkinVictoryProgressDisplayed,
                               Data.ListIdSkinVictoryProgressDisplayed);
    }
}

// Saves the empty list too; otherwise the old ids would come back at the next load.
void GameData::ClearSkinVictoryProgressDisplay() {
    Data.ListIdSkinVictoryProgressDisplayed.clear();
    SaveGameData::SaveData(eData::ListIdSkinVictoryProgressDisplayed,
                           Data.ListIdSkinVictoryProgressDisplayed);
}

// Saves the list as it now stands in Data. It serves changes made to single entries in place,
// which do not pass through SetListStarLevel and so would not be saved by themselves.
void GameData::SaveStarToListStar() {
    SaveGameData::SaveData(eData::listStarLevel, Data.listStarLevel);
}

void GameData::SaveScoreToListScore() {
    SaveGameData::SaveData(eData::listScoreLevel, Data.listScoreLevel);
}

void GameData::SaveDataListRewardNoelClaim() {
    SaveGameData::SaveData(eData::ListRewardNoelClaim, Data.ListRewardNoelClaim);
}

// Also for entries changed in place; the list holds one flag per quest, three by default.
void GameData::SaveDataListClaimedQuestNoel() {
    SaveGameData::SaveData(eData::ListClaimedQuestNoel, Data.ListClaimedQuestNoel);
}

void GameData::OnAllDataLoaded() {
    // The copies are filled before the flag goes up, so code that waits for allDataLoaded finds
    // them already matching the loaded amounts.
    SetDataFake();
    allDataLoaded = true;
    engine::Debug::Log("All Data Loaded!!!");
}

// Takes a snapshot of both amounts. Later calls to SetTicket and SetDiamond leave the copies
// behind until this runs again.
void GameData::SetDataFake() {
    CoinFake = Data.Ticket;
    DiamondFake = Data.Diamond;
}

// Each new run starts with nothing loaded.
void game_lifetime::ResetGameData() {
    // The flag is static and outlives the instance. Left at true, it would let the next run's
    // start-up sequence pass its wait before the saves were read.
    GameData::allDataLoaded = false;
}
