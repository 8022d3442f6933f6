#pragma once

#include "ads/tracking/analytic_id.h"
#include "game/state/data_field.h"
#include "game/state/item_resource_type.h"
#include "toolkit/core/event_listener.h"
#include "toolkit/core/singleton_component.h"

#include <optional>

namespace engine {
class Component;
}

// The controller of one play of a song: its status, difficulty mode, the
// song's persisted statistics and the play's life-cycle (set-up, play, loss,
// revive, skip, replay). It lives as long as the play scene; every new play
// reloads the scene, so its counters start afresh. Main thread only.
class GameManager : public SingletonComponent<GameManager> {
public:
    using GamePlayState = AnalyticID::GamePlayState;
    using GameModeName = AnalyticID::GameModeName;
    using LocationTracking = AnalyticID::LocationTracking;

    GamePlayState gameplayStatus = GamePlayState::none;
    GameModeName gameMode = GameModeName::none;
    bool playOnStart = false;
    float delayTimeShowRevive = 0.0f;
    float delayTimeShowLose = 1.0f;
    float delayTimeShowVictory = 3.0f;
    bool limitRevive = true;
    int maxCountShowRevive = 1;
    int currentCountShowRevive = 0;
    int Score = 0;
    int currentLevel = 0;
    // A copy of the song's statistics as last stored; every count goes
    // through the player state's live record, so other writers are kept.
    std::optional<Varnel::SaveData::LevelPlayInfoData> levelPlayData;

    int CoinCollected() const { return coinCollected; }
    int DiamondCollected() const { return diamondCollected; }

    // True unless the play has been won or lost.
    virtual bool CanCheckGameplay() const;
    bool IsGamePlayStatus(GamePlayState state) const { return gameplayStatus == state; }

    // The bus form of Lose.
    virtual void LoseEventRegisterListener(engine::Component* sender,
                                           const std::optional<Varnel::EventParams>& data);
    virtual void SetUpStart();
    virtual void PlayGame();
    // Reports the level end, asks for an interstitial and, once it has been
    // answered, opens the result popup after delayTimeShowLose of game time.
    // Only the first loss of a play counts.
    virtual void Lose();
    virtual void ShowLosePopup();
    virtual void CheckRevive();
    virtual void Revive();
    virtual void ShowRevivePopup();
    virtual void SkipLevel(LocationTracking location);
    virtual void ReplayLevel(LocationTracking location);
    virtual void CollectResources(ItemResourceType type, int value);
    virtual void AddScore(int value);
    virtual void TrackingPlaygame();
    virtual void TrackingVictory();
    virtual void TrackingLose();
    virtual void TrackingSkip(LocationTracking location);
    virtual void TrackingReplay(LocationTracking location);

    void RegisterInstance() override;

protected:
    void Start() override;

    // Adds one to a counter of the song's statistics and stores the record.
    void CountInStats(int Varnel::SaveData::LevelPlayInfoData::*counter);

private:
    int coinCollected = 0;
    int diamondCollected = 0;
};
