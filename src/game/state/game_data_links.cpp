/*
 * Connects the registered GameData to lower layers that know it only through interfaces or
 * callbacks. One adapter resets, loads and saves the whole record, and the other passes sound and
 * vibration settings to GameData's getters and setters. RegisterGameDataLinks hands both over,
 * together with small lambdas that supply numbers to event tracking and the displayed counters.
 * Control therefore runs from the lower layer through an adapter into GameData, and the adapters
 * keep no player state of their own.
 */
#include "game/state/game_data_links.h"

#include "ads/tracking/tracking_player_state.h"
#include "game/state/game_data.h"
#include "game/state/game_data_control.h"
#include "toolkit/core/player_settings.h"
#include "toolkit/save/save_record_host.h"
#include "toolkit/ui/displayed_counters.h"

#include <memory>

namespace {

using Varnel::SaveData::GameDataControl;
using Varnel::SaveData::SaveKeyInfo;

// The save engine's view of the record. It reaches the registered GameData on
// every call rather than holding one, so it never outlives the instance it
// serves.
class GameDataRecordHost final : public Varnel::SaveData::SaveRecordHost {
public:
    void ResetRecord() override {
        if (GameData* data = Live()) {
            // Assigns a fresh record over the old one, so every field returns to its default while
            // the GameData object itself stays where it is.
            data->Data = Varnel::SaveData::DataField();
        }
    }
    void LoadRecord() override {
        if (GameData* data = Live()) {
            GameDataControl::LoadAllData(data->Data);
        }
    }
    void SaveRecord() override {
        if (GameData* data = Live()) {
            GameDataControl::SaveAllData(data->Data);
        }
    }
    void OnAllDataLoaded() override {
        if (GameData* data = Live()) {
            data->OnAllDataLoaded();
        }
    }
    std::span<const SaveKeyInfo> Keys() const override { return GameDataControl::Keys(); }

private:
    // Logs when there is none; the step is then skipped.
    static GameData* Live() { return GameData::Instance(); }
};

// The sound and vibration settings as the toolkit reads and stores them,
// reaching the registered GameData on every call. With none, reads give the
// record's defaults and stores are skipped (Instance logs why).
class GameDataPlayerSettings final : public Varnel::PlayerSettings {
public:
    float MasterVolume() const override { return Read(&GameData::MasterVolume, Defaults().MasterVolume); }
    void SetMasterVolume(float value) override { Write(&GameData::SetMasterVolume, value); }
    float MusicVolume() const override { return Read(&GameData::MusicVolume, Defaults().MusicVolume); }
    void SetMusicVolume(float value) override { Write(&GameData::SetMusicVolume, value); }
    float SoundFXVolume() const override { return Read(&GameData::SoundFXVolume, Defaults().SoundFXVolume); }
    void SetSoundFXVolume(float value) override { Write(&GameData::SetSoundFXVolume, value); }
    bool MuteAll() const override { return Read(&GameData::MuteAll, Defaults().MuteAll); }
    void SetMuteAll(bool value) override { Write(&GameData::SetMuteAll, value); }
    bool Music() const override { return Read(&GameData::Music, Defaults().Music); }
    void SetMusic(bool value) override { Write(&GameData::SetMusic, value); }
    bool SoundFX() const override { return Read(&GameData::SoundFX, Defaults().SoundFX); }
    void SetSoundFX(bool value) override { Write(&GameData::SetSoundFX, value); }
    bool Vibrate() const override { return Read(&GameData::Vibrate, Defaults().Vibrate); }

private:
    // Built on first use and never changed, so a fallback equals the value that ResetRecord would
    // put in the same field.
    static const Varnel::SaveData::DataField& Defaults() {
        static const Varnel::SaveData::DataField defaults;
        return defaults;
    }
    // T is deduced from both the getter and the fallback, so the two types must match exactly: a
    // float getter paired with a double default would not compile.
    template <class T> static T Read(T (GameData::*get)() const, T fallback) {
        const GameData* data = GameData::Instance();
        return data ? (data->*get)() : fallback;
    }
    // The setter must take its argument by value, because T is also deduced from the value passed
    // in.
    template <class T> static void Write(void (GameData::*set)(T), T value) {
        if (GameData* data = GameData::Instance()) {
            (data->*set)(value);
        }
    }
};

} // namespace

void RegisterGameDataLinks() {
    // Registered by plain address, so the host has to outlive this call. As a function static it
    // does, and a repeated call registers the same object again.
    static GameDataRecordHost recordHost;
    Varnel::SaveData::SaveRecordHost::Register(&recordHost);
    Varnel::PlayerSettings::Register(std::make_shared<GameDataPlayerSettings>());
    // Each lambda tests IsInstanceValid first, so a missing GameData gives a plain 0 without the
    // message Instance would log.
    TrackingPlayerState::SetSource({
        [] { return GameData::IsInstanceValid() ? GameData::Instance()->PlayCount() : 0; },
        [] { return GameData::IsInstanceValid() ? GameData::Instance()->SkinSelectedID() : 0; },
        [] { return GameData::IsInstanceValid() ? GameData::Instance()->StepSelectedID() : 0; },
    });
    DisplayedCounters& counters = DisplayedCounters::Get();
    counters.coinFake = [] { return GameData::IsInstanceValid() ? GameData::Instance()->CoinFake : 0; };
    counters.diamondFake = [] { return GameData::IsInstanceValid() ? GameData::Instance()->DiamondFake : 0; };
    counters.currentLevel = [] {
        return GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
    };
}
