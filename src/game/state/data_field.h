#pragma once

#include "toolkit/helper/dict.h"
#include "toolkit/save/save_json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Varnel::SaveData {

// Rewarded ads watched toward unlocking one item.
struct SkinAdsProgress {
    int id = 0;
    int currentProgress = 0;

    SkinAdsProgress() = default;
    SkinAdsProgress(int id, int currentProgress = 0) : id(id), currentProgress(currentProgress) {}

    friend bool operator==(const SkinAdsProgress&, const SkinAdsProgress&) = default;
};

// Play statistics of one song.
struct LevelPlayInfoData {
    int levelId = 0;
    int playCount = 0;
    int victoryCount = 0;
    int loseCount = 0;
    int deadCount = 0;
    int reviveCount = 0;
    int skipCount = 0;
    int replayCount = 0;
    int score = 0;

    LevelPlayInfoData() = default;
    LevelPlayInfoData(int levelId, int playCount = 0, int victoryCount = 0, int loseCount = 0,
                      int deadCount = 0, int reviveCount = 0, int skipCount = 0, int replayCount = 0,
                      int score = 0)
        : levelId(levelId), playCount(playCount), victoryCount(victoryCount), loseCount(loseCount),
          deadCount(deadCount), reviveCount(reviveCount), skipCount(skipCount), replayCount(replayCount),
          score(score) {}

    friend bool operator==(const LevelPlayInfoData&, const LevelPlayInfoData&) = default;
};

// Written member by member in declaration order; reading keeps a missing
// member at its default and refuses a member of the wrong kind.
void to_json(SaveJson& j, const SkinAdsProgress& record);
void from_json(const SaveJson& j, SkinAdsProgress& record);
void to_json(SaveJson& j, const LevelPlayInfoData& record);
void from_json(const SaveJson& j, LevelPlayInfoData& record);

// The number of songs and of daily seasonal quests, for the lists kept per song or per quest.
inline constexpr int kSongCount = 33;
inline constexpr int kNoelQuestCount = 3;

// The live values of every stored key, one field per key of the same name,
// each starting at its default. Date-times are tick counts (100 ns since
// 0001-01-01); the default 1 reads as a date far in the past.
struct DataField {
    bool FirstOpen = false;
    bool FirstPlay = false;
    bool Rated = false;
    bool ClaimedFirstGift = false;
    bool ShowSelectCategory = false;
    bool GDPR = true;
    bool GDPRShowed = false;
    bool levelTutNoInter = false;
    bool MuteAll = false;
    bool Music = true;
    bool SoundFX = true;
    bool Vibrate = true;
    float MasterVolume = 1.0f;
    float MusicVolume = 1.0f;
    float SoundFXVolume = 1.0f;
    bool isHardMode = false;
    bool isLightMode = false;
    int Ticket = 0;
    int Diamond = 0;
    int VictoryCount = 0;
    int LoseCount = 0;
    int PlayCount = 0;
    int CurPercentProgress = 0;
    int CurRewardProgress = 0;
    bool isShowTut = false;
    bool isFirstRevive = false;
    int CurrentLevel = 0;
    int LevelUnlocked = 0;
    int CurrentSongID = -1;
    int CurrentSongID_Tut = -1;
    std::vector<int> ListLevelUnlockID{0, 1, 2};
    Varnel::Helper::Dict<int, LevelPlayInfoData> DictLevelPlayInfoData;
    std::vector<int> listStarLevel = std::vector<int>(kSongCount, 0);
    std::vector<int> listScoreLevel = std::vector<int>(kSongCount, 0);
    int SkinSelectedID = 11;
    int StepSelectedID = 0;
    int StepTypeSelectedID = 0;
    int StepColorSelectedID = 0;
    int TubeSelectedID = 1;
    int BgrSelectedID = 0;
    int SplineSelectedID = 0;
    int TrySkinSelectedID = -1;
    int LastSkinSelectedID = 0;
    std::vector<int> ListSkinUnlockedID{11};
    std::vector<int> ListStepUnlockedID{0};
    std::vector<int> ListTubeUnlockedID{1};
    std::vector<int> ListBgrUnlockedID{0};
    std::vector<int> ListStepTypeUnlockedID{0};
    std::vector<int> ListStepColorUnlockedID{0};
    std::vector<int> ListSplineUnlockedID{0};
    std::vector<SkinAdsProgress> ListSkinAdsID;
    std::vector<SkinAdsProgress> ListStepAdsID;
    std::vector<SkinAdsProgress> ListTubeAdsID;
    std::vector<SkinAdsProgress> ListBgrAdsID;
    std::vector<SkinAdsProgress> ListSplineAdsID;
    std::vector<SkinAdsProgress> ListStepTypeAdsID;
    std::vector<SkinAdsProgress> ListStepColorAdsID;
    std::int64_t DayLogin = 1;
    int DayDailyReward = 0;
    float StartAngleSpin = 0.0f;
    bool CanSpin = true;
    std::int64_t TimeSpin = 1;
    float CountDownTimeSpin = -1.0f;
    std::vector<int> ListIdSkinSpin;
    int ProgressSkinVictoryCurrentCount = 0;
    std::vector<int> ListIdSkinVictoryProgressDisplayed;
    int CurrentLanguage = 0;
    int coinEventNoel = 0;
    int countAnySong = 0;
    int countPerfect = 0;
    int countAnySongNoMiss = 0;
    std::vector<int> ListRewardNoelClaim;
    std::string curentTimeEventNoel;
    std::vector<bool> ListClaimedQuestNoel = std::vector<bool>(kNoelQuestCount, false);
    bool isFirstBackHome = false;
};

} // namespace Varnel::SaveData
