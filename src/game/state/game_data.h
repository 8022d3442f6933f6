#pragma once

#include "engine/routines/routine.h"

#include "game/state/data_field.h"
#include "game/state/e_data.h"
#include "toolkit/core/singleton_component.h"
#include "toolkit/general/date_time.h"

#include <optional>
#include <string>
#include <vector>

// The live model of the player's state. It owns the save record and offers
// typed properties over it: each setter stores its field and writes that one
// key's file at once; list-valued state is handed out live, and a caller that
// changes entries in place persists them with the matching save operation (or
// by setting the list again). Nothing is saved on pause or quit.
//
// Only the instance that wins the singleton registration loads the saves; a
// later one destroys itself without touching them. Main thread only.
class GameData : public SingletonComponent<GameData> {
public:
    using SkinAdsProgress = Varnel::SaveData::SkinAdsProgress;
    using LevelPlayInfoData = Varnel::SaveData::LevelPlayInfoData;
    using LevelStats = Varnel::Helper::Dict<int, LevelPlayInfoData>;

    // The live save record; replaced whole when the saves are loaded or reset.
    // The containers inside it stay the same objects, so references to them
    // stay valid across a reload.
    Varnel::SaveData::DataField Data;
    // Displayed balances, not saved: the reward fly-in counts them up to the
    // real balance.
    int CoinFake = 0;
    int DiamondFake = 0;

    // False until every key has been loaded; start-up waits poll it. It does
    // not fall back to false during a run (only a world reset clears it).
    static inline bool allDataLoaded = false;
    static const engine::WaitForSeconds& WaitFor1s() { return DelayFor1s; }
    static const engine::WaitForSeconds& WaitTimeCollapsible() { return DelayTimeCollapsible; }

    void RegisterInstance() override;

    // Plain properties: the field of the same name; the setter stores the
    // value as given and writes its key.
    bool FirstOpen() const { return Data.FirstOpen; }
    void SetFirstOpen(bool value);
    bool FirstPlay() const { return Data.FirstPlay; }
    void SetFirstPlay(bool value);
    bool Rated() const { return Data.Rated; }
    void SetRated(bool value);
    bool ClaimedFirstGift() const { return Data.ClaimedFirstGift; }
    void SetClaimedFirstGift(bool value);
    bool ShowSelectCategory() const { return Data.ShowSelectCategory; }
    void SetShowSelectCategory(bool value);
    bool GDPR() const { return Data.GDPR; }
    void SetGDPR(bool value);
    bool GDPRShowed() const { return Data.GDPRShowed; }
    void SetGDPRShowed(bool value);
    bool levelTutNoInter() const { return Data.levelTutNoInter; }
    void SetLevelTutNoInter(bool value);
    bool MuteAll() const { return Data.MuteAll; }
    void SetMuteAll(bool value);
    bool Music() const { return Data.Music; }
    void SetMusic(bool value);
    bool SoundFX() const { return Data.SoundFX; }
    void SetSoundFX(bool value);
    bool Vibrate() const { return Data.Vibrate; }
    void SetVibrate(bool value);
    float MasterVolume() const { return Data.MasterVolume; }
    void SetMasterVolume(float value);
    float MusicVolume() const { return Data.MusicVolume; }
    void SetMusicVolume(float value);
    float SoundFXVolume() const { return Data.SoundFXVolume; }
    void SetSoundFXVolume(float value);
    bool isHardMode() const { return Data.isHardMode; }
    void SetIsHardMode(bool value);
    bool isLightMode() const { return Data.isLightMode; }
    void SetIsLightMode(bool value);
    int Diamond() const { return Data.Diamond; }
    void SetDiamond(int value);
    int VictoryCount() const { return Data.VictoryCount; }
    void SetVictoryCount(int value);
    int LoseCount() const { return Data.LoseCount; }
    void SetLoseCount(int value);
    int PlayCount() const { return Data.PlayCount; }
    void SetPlayCount(int value);
    int CurPercentProgress() const { return Data.CurPercentProgress; }
    void SetCurPercentProgress(int value);
    int CurRewardProgress() const { return Data.CurRewardProgress; }
    void SetCurRewardProgress(int value);
    bool isShowTut() const { return Data.isShowTut; }
    void SetIsShowTut(bool value);
    bool isFirstRevive() const { return Data.isFirstRevive; }
    void SetIsFirstRevive(bool value);
    int CurrentSongID() const { return Data.CurrentSongID; }
    void SetCurrentSongID(int value);
    int CurrentSongID_Tut() const { return Data.CurrentSongID_Tut; }
    void SetCurrentSongID_Tut(int value);
    int StepTypeSelectedID() const { return Data.StepTypeSelectedID; }
    void SetStepTypeSelectedID(int value);
    int StepColorSelectedID() const { return Data.StepColorSelectedID; }
    void SetStepColorSelectedID(int value);
    int TubeSelectedID() const { return Data.TubeSelectedID; }
    void SetTubeSelectedID(int value);
    int BgrSelectedID() const { return Data.BgrSelectedID; }
    void SetBgrSelectedID(int value);
    int SplineSelectedID() const { return Data.SplineSelectedID; }
    void SetSplineSelectedID(int value);
    int LastSkinSelectedID() const { return Data.LastSkinSelectedID; }
    void SetLastSkinSelectedID(int value);
    int DayDailyReward() const { return Data.DayDailyReward; }
    void SetDayDailyReward(int value);
    float StartAngleSpin() const { return Data.StartAngleSpin; }
    void SetStartAngleSpin(float value);
    bool CanSpin() const { return Data.CanSpin; }
    void SetCanSpin(bool value);
    float CountDownTimeSpin() const { return Data.CountDownTimeSpin; }
    void SetCountDownTimeSpin(float value);
    int ProgressSkinVictoryCurrentCount() const { return Data.ProgressSkinVictoryCurrentCount; }
    void SetProgressSkinVictoryCurrentCount(int value);
    int CurrentLanguage() const { return Data.CurrentLanguage; }
    void SetCurrentLanguage(int value);
    int coinEventNoel() const { return Data.coinEventNoel; }
    void SetCoinEventNoel(int value);
    int countAnySong() const { return Data.countAnySong; }
    void SetCountAnySong(int value);
    int countPerfect() const { return Data.countPerfect; }
    void SetCountPerfect(int value);
    int countAnySongNoMiss() const { return Data.countAnySongNoMiss; }
    void SetCountAnySongNoMiss(int value);
    const std::string& curentTimeEventNoel() const { return Data.curentTimeEventNoel; }
    void SetCurentTimeEventNoel(std::string value);
    bool isFirstBackHome() const { return Data.isFirstBackHome; }
    void SetIsFirstBackHome(bool value);
    // A second name of CurrentLanguage (same field, same key).
    int CurrenLanguage() const { return Data.CurrentLanguage; }
    void SetCurrenLanguage(int value) { SetCurrentLanguage(value); }

    // List properties: the live container held in the record (not a copy);
    // the setter replaces it and writes its key.
    LevelStats& DictLevelPlayInfoData() { return Data.DictLevelPlayInfoData; }
    void SetDictLevelPlayInfoData(LevelStats value);
    std::vector<int>& listStarLevel() { return Data.listStarLevel; }
    void SetListStarLevel(std::vector<int> value);
    std::vector<int>& listScoreLevel() { return Data.listScoreLevel; }
    void SetListScoreLevel(std::vector<int> value);
    std::vector<int>& ListSkinUnlockedID() { return Data.ListSkinUnlockedID; }
    void SetListSkinUnlockedID(std::vector<int> value);
    std::vector<int>& ListStepUnlockedID() { return Data.ListStepUnlockedID; }
    void SetListStepUnlockedID(std::vector<int> value);
    std::vector<int>& ListTubeUnlockedID() { return Data.ListTubeUnlockedID; }
    void SetListTubeUnlockedID(std::vector<int> value);
    std::vector<int>& ListBgrUnlockedID() { return Data.ListBgrUnlockedID; }
    void SetListBgrUnlockedID(std::vector<int> value);
    std::vector<int>& ListStepTypeUnlockedID() { return Data.ListStepTypeUnlockedID; }
    void SetListStepTypeUnlockedID(std::vector<int> value);
    std::vector<int>& ListStepColorUnlockedID() { return Data.ListStepColorUnlockedID; }
    void SetListStepColorUnlockedID(std::vector<int> value);
    std::vector<int>& ListSplineUnlockedID() { return Data.ListSplineUnlockedID; }
    void SetListSplineUnlockedID(std::vector<int> value);
    std::vector<SkinAdsProgress>& ListSkinAdsID() { return Data.ListSkinAdsID; }
    void SetListSkinAdsID(std::vector<SkinAdsProgress> value);
    std::vector<SkinAdsProgress>& ListStepAdsID() { return Data.ListStepAdsID; }
    void SetListStepAdsID(std::vector<SkinAdsProgress> value);
    std::vector<SkinAdsProgress>& ListTubeAdsID() { return Data.ListTubeAdsID; }
    void SetListTubeAdsID(std::vector<SkinAdsProgress> value);
    std::vector<SkinAdsProgress>& ListBgrAdsID() { return Data.ListBgrAdsID; }
    void SetListBgrAdsID(std::vector<SkinAdsProgress> value);
    std::vector<SkinAdsProgress>& ListStepTypeAdsID() { return Data.ListStepTypeAdsID; }
    void SetListStepTypeAdsID(std::vector<SkinAdsProgress> value);
    std::vector<SkinAdsProgress>& ListSplineAdsID() { return Data.ListSplineAdsID; }
    void SetListSplineAdsID(std::vector<SkinAdsProgress> value);
    std::vector<SkinAdsProgress>& ListStepColorAdsID() { return Data.ListStepColorAdsID; }
    void SetListStepColorAdsID(std::vector<SkinAdsProgress> value);
    std::vector<int>& ListIdSkinSpin() { return Data.ListIdSkinSpin; }
    void SetListIdSkinSpin(std::vector<int> value);
    std::vector<int>& ListIdSkinVictoryProgressDisplayed() { return Data.ListIdSkinVictoryProgressDisplayed; }
    void SetListIdSkinVictoryProgressDisplayed(std::vector<int> value);
    std::vector<int>& ListRewardNoelClaim() { return Data.ListRewardNoelClaim; }
    void SetListRewardNoelClaim(std::vector<int> value);
    std::vector<bool>& ListClaimedQuestNoel() { return Data.ListClaimedQuestNoel; }
    void SetListClaimedQuestNoel(std::vector<bool> value);
    const std::vector<int>& ListLevelUnlockID() const { return Data.ListLevelUnlockID; }

    // Every set writes the key and reports the balance to analytics
    // (res_ticket), also when the value is unchanged.
    int Ticket() const { return Data.Ticket; }
    void SetTicket(int value);
    // Setting the skin already in use does nothing; any other writes the key
    // and reports skin_ball.
    int SkinSelectedID() const { return Data.SkinSelectedID; }
    void SetSkinSelectedID(int value);
    // Always writes the key and reports skin_step.
    int StepSelectedID() const { return Data.StepSelectedID; }
    void SetStepSelectedID(int value);
    // Setting the skin already on trial does nothing.
    int TrySkinSelectedID() const { return Data.TrySkinSelectedID; }
    void SetTrySkinSelectedID(int value);
    // Kept within the song indices 0..32, so it can index the per-song lists.
    // A value above LevelUnlocked raises LevelUnlocked too.
    int CurrentLevel() const { return Data.CurrentLevel; }
    void SetCurrentLevel(int value);
    // The highest song index ever made current, at most 32.
    int LevelUnlocked() const { return Data.LevelUnlocked; }
    void SetLevelUnlocked(int value);
    Varnel::DateTime DayLogin() const { return Varnel::DateTime(Data.DayLogin); }
    void SetDayLogin(Varnel::DateTime value);
    // Local time of the last spin.
    Varnel::DateTime TimeSpin() const { return Varnel::DateTime(Data.TimeSpin); }
    void SetTimeSpin(Varnel::DateTime value);
    // The rating prompt is due after the very first win, until rated.
    bool CanShowRate() const { return !Data.Rated && Data.VictoryCount == 1; }

    // Songs (ids 0..32).
    void UnlockLevel(int id);
    void LockLevel(int id);
    bool CheckLevelUnlock(int id) const;
    // New lists of the song ids, ascending, that are locked / unlocked.
    std::vector<int> ListIDLeveLock() const;
    std::vector<int> ListIDLeveUnLock() const;

    // The statistics of a song; a song without any gets a zero record, which
    // is saved at once. The reference is the live record: it stays valid while
    // other songs are added, until the dictionary is replaced or reloaded.
    // Persist changed counts with SetLevelPlayInfoData.
    LevelPlayInfoData& GetLevelPlayInfoData(int id);
    // Stores data under its levelId (replacing or adding) and saves.
    void SetLevelPlayInfoData(const LevelPlayInfoData& data);

    // Ball, step and tube skins.
    void UnlockSkin(int id);
    void LockSkin(int id);
    bool CheckSkinUnlock(int id) const;
    bool CheckSkinSelected(int id) const { return id == Data.SkinSelectedID; }
    void UnlockStep(int id);
    bool CheckStepUnlock(int id) const;
    void UnlockTube(int id);
    bool CheckTubeUnlock(int id) const;
    // The shop's offered ids, in shop order, that are not unlocked yet. The
    // offers are whatever the remote configuration holds at the time.
    std::vector<int> ListIdSkinLock() const;
    std::vector<int> ListIdStepLock() const;
    std::vector<int> ListIdTubeLock() const;

    // Rewarded-ad progress toward an item: a copy of the first entry with that
    // id, or none. Persist a change with the matching setter.
    std::optional<SkinAdsProgress> GetSkinProgressAds(int idSkin) const;
    std::optional<SkinAdsProgress> GetStepProgressAds(int idSkin) const;
    std::optional<SkinAdsProgress> GetTubeProgressAds(int idSkin) const;
    // Copies p.currentProgress into the first entry with p.id, or appends p
    // when there is none; then saves the list.
    void SetSkinProgressAds(const SkinAdsProgress& p);
    void SetStepProgressAds(const SkinAdsProgress& p);
    void SetTubeProgressAds(const SkinAdsProgress& p);

    void SetRated() { SetRated(true); }
    bool CheckRewardNoelUnlock(int id) const;
    bool IsSkinVictoryProgressDisplayed(int id) const;
    void SetSkinVictoryProgressDisplay(int id);
    void ClearSkinVictoryProgressDisplay();

    // Save the lists as they stand, after callers changed entries in place.
    void SaveStarToListStar();
    void SaveScoreToListScore();
    void SaveDataListRewardNoelClaim();
    void SaveDataListClaimedQuestNoel();

    // Called by the save engine once every key is loaded: sets the displayed
    // balances and raises allDataLoaded.
    void OnAllDataLoaded();
    // Sets the displayed balances to the real ones again; the scene loader
    // calls it before each scene is activated.
    void SetDataFake();

    // An entry of a per-song or per-quest list read by index: out of range
    // logs an error and gives the element type's default instead.
    template <class T> static T ElementAt(const std::vector<T>& list, int index, const char* listName) {
        if (index >= 0 && static_cast<size_t>(index) < list.size()) {
            return list[static_cast<size_t>(index)];
        }
        ReportIndexOutOfRange(listName, index, list.size());
        return T{};
    }

private:
    template <class T, class V> void Store(Varnel::SaveData::eData key, T& field, V&& value);
    static void ReportIndexOutOfRange(const char* listName, int index, size_t size);

    static inline const engine::WaitForSeconds DelayFor1s{1.0f};
    static inline const engine::WaitForSeconds DelayTimeCollapsible{15.0f};
};
