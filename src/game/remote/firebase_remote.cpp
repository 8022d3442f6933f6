/*
 * Keeps one typed record per remote key, filled first from a bundled resource and then from the
 * remote service. Construction loads the defaults; registration copies them into the live records,
 * starts the fetch and starts a coroutine that waits for its answer or a timeout. Then the
 * defaults are given to the service, each key is read into its live record, and
 * IsFirebaseGetDataCompleted tells waiting code to go on. ForEachKey is the one table of keys that
 * these steps share.
 */
#include "game/remote/firebase_remote.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"
#include "services/remote_config/remote_config_service.h"

#include "game/lifetime/game_lifetime.h"
#include "game/remote/api_extention.h"
#include "game/remote/remote_record_json.h"
#include "sdk/core/firebase_instance.h"

#include <fmt/format.h>

#include <ctime>

namespace Varnel::FirebaseService {

namespace {

constexpr const char* kDefaultsResource = "RemoteDefaults";

// The general date and time form of the en-US culture, in UTC:
// "12/26/2026 6:05:09 AM".
std::string GeneralDateTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    // Fills the caller's own struct, so no static buffer is shared between calls.
    gmtime_r(&seconds, &utc);
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 18 becomes 6 PM. In the line below, tm_mon counts
    // from 0 and tm_year from 1900, hence the additions.
    const int hour12 = utc.tm_hour % 12 == 0 ? 12 : utc.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900, hour12,
                       utc.tm_min, utc.tm_sec, utc.tm_hour < 12 ? "AM" : "PM");
}

} // namespace

// Calls f with the key, the live record and the default record of each entry. The records have
// different types, so f must be a generic callable. The order here sets the positions that
// CopyDefaultValue accepts, so inserting an entry in the middle shifts the ones after it.
template <class F> void FirebaseRemote::ForEachKey(F&& f) {
    // getremotedatastart
    f("ApiInfor", apiInfor, apiInforDF);
    f("GameRemote", gameRemote, gameRemoteDF);
    f("DailyRewardConfig", dailyRewardConfig, dailyRewardConfigDF);
    f("SkinConfig", skinConfig, skinConfigDF);
    f("TubeConfig", tubeConfig, tubeConfigDF);
    f("StoreConfig", storeConfig, storeConfigDF);
    f("StepConfig", stepConfig, stepConfigDF);
    f("StepConfig1", stepConfig1, stepConfig1DF);
    f("BannerConfig", bannerConfig, bannerConfigDF);
    f("MoreGameInPubScale", moreGameInPubScale, moreGameInPubScaleDF);
    f("NativeAdFullConfig", nativeAdFullConfig, nativeAdFullConfigDF);
    f("NativeBannerConfig", nativeBannerConfig, nativeBannerConfigDF);
    // getremotedataend
}

FirebaseRemote::FirebaseRemote() {
    // Loading comes first so that the list OnValidate builds shows the loaded defaults and not
    // empty records.
    LoadDefaultRecords();
    OnValidate();
}

void FirebaseRemote::LoadDefaultRecords() {
    const std::optional<nlohmann::json> file = engine::Resources::LoadJson(kDefaultsResource);
    if (!file || !file->is_object()) {
        engine::Debug::LogError(
            fmt::format("FirebaseRemote: no default records (resource '{}'); every record starts empty",
                        kDefaultsResource));
        return;
    }
    // Each key is handled on its own: a missing or malformed default is logged and leaves that
    // record empty, and the loop goes on to the next key.
    ForEachKey([&](const char* key, auto&, auto& def) {
        auto it = file->find(key);
        if (it == file->end()) {
            engine::Debug::LogError(
                fmt::format("FirebaseRemote: no default record for key '{}' (resource '{}'); "
                            "the record starts empty",
                            key, kDefaultsResource));
            return;
        }
        using Record = std::remove_reference_t<decltype(def)>;
        // ParseRecord takes text, so the JSON node is written out again first. The fresh Record{}
        // makes the result independent of what def held before.
        if (auto parsed = ParseRecord<Record>(key, it->dump(), Record{}))
            def = std::move(*parsed);
        else
            engine::Debug::LogError(fmt::format("FirebaseRemote: default record of key '{}' is not an object "
                                                "(resource '{}'); the record starts empty",
                                                key, kDefaultsResource));
    });
}

void FirebaseRemote::OnValidate() {
    // Cleared first, so that a repeated call rebuilds the list instead of doubling it.
    commonClass.clear();
    ForEachKey([&](const char*, auto&, auto& def) { commonClass.emplace_back(def); });
}

std::string FirebaseRemote::CopyDefaultValue(int index) const {
    // With the twelve keys above, 0 to 11 are valid: 0 is ApiInfor and 11 is NativeBannerConfig.
    // The negative test must come before the cast to an unsigned index.
    if (index < 0 || index >= static_cast<int>(commonClass.size())) {
        engine::Debug::LogError(
            fmt::format("FirebaseRemote: no default record at position {} (of {}); nothing "
                        "copied",
                        index, commonClass.size()));
        return {};
    }
    return std::visit([](const auto& record) { return RecordToJson(record).dump(); },
                      commonClass[static_cast<std::size_t>(index)]);
}

void FirebaseRemote::ApiDebug(const std::string& content) {
    engine::Debug::Log(fmt::format("Tag Varnel log {}", content));
}

void FirebaseRemote::RegisterInstance() {
    // The base call comes first because the check below needs to know which object became the
    // instance.
    SingletonComponent<FirebaseRemote>::RegisterInstance();
    // A second instance is on its way out: it must not start another fetch.
    if (Instance() != this)
        return;
    // Must precede the fetch, so that code reading a record before the service answers finds the
    // defaults.
    InitDefault();
    engine::Ref<FirebaseRemote> self(this);
    VarnelSDK::Runtime::Core::FirebaseInstance::TryCall([self] {
        if (FirebaseRemote* live = self.Get())
            live->Init();
    });
    // Started whether or not the services ever call Init, since its timeout is what ends the wait
    // when no answer comes.
    StartCoroutine([this] { return WaitFetchThenSetDefaults(); });
}

void FirebaseRemote::InitDefault() {
    ForEachKey([](const char*, auto& live, auto& def) { live = def; });
}

void FirebaseRemote::Init() {
    IsFirebaseInitCompleted = true;
    engine::Ref<FirebaseRemote> self(this);
    services::RemoteConfigService::FetchAsync(0.0, [self](const services::FetchTaskResult& task) {
        if (FirebaseRemote* live = self.Get())
            live->FetchComplete(task);
    });
}

void FirebaseRemote::FetchComplete(const services::FetchTaskResult& task) {
    // These branches only log how the task ended. What happens to the fetched values is decided by
    // the service's own status below.
    if (task.IsCanceled())
        ApiDebug("Fetch canceled.");
    else if (task.IsFaulted())
        ApiDebug("Fetch encountered an error.");
    else if (task.IsCompleted())
        ApiDebug("Fetch completed successfully!");

    const services::ConfigInfo info = services::RemoteConfigService::Info();
    switch (info.lastFetchStatus) {
    case services::FetchStatus::Pending:
        ApiDebug("Latest Fetch call still pending.");
        break;
    case services::FetchStatus::Failure:
        switch (info.lastFetchFailureReason) {
        case services::FetchFailureReason::Throttled:
            ApiDebug(fmt::format("Fetch throttled until {}", GeneralDateTime(info.throttledEndTime)));
            break;
        case services::FetchFailureReason::Error:
            ApiDebug("Fetch failed for unknown reason");
            break;
        case services::FetchFailureReason::Invalid:
            break;
        }
        break;
    case services::FetchStatus::Success:
        // Success is the one status that activates the fetched values.
        services::RemoteConfigService::ActivateAsync();
        ApiDebug(fmt::format("Remote data loaded and ready (last fetch time {}).",
                             GeneralDateTime(info.fetchTime)));
        break;
    }
    // Set after every outcome, failure included: it means the fetch has answered, not that it
    // worked. Left unset on a failure, it would hold the coroutine until its timeout.
    IsFirebaseFetchCompleted = true;
}

engine::Routine FirebaseRemote::WaitFetchThenSetDefaults() {
    // Measured in unscaled time, so a paused or slowed game does not stretch the limit.
    const double giveUpAtSec = engine::Time::unscaledTimeAsDouble() + kStartUpTimeoutSec;
    while (!IsFirebaseFetchCompleted) {
        if (engine::Time::unscaledTimeAsDouble() >= giveUpAtSec) {
            engine::Debug::LogWarning(fmt::format("FirebaseRemote: the services gave no answer within {} s; "
                                                  "reading the keys with the defaults",
                                                  kStartUpTimeoutSec));
            // Raised even though Init may not have run, so that code waiting for this flag is not
            // held up by silent services. The keys are then read just as after an answer.
            IsFirebaseInitCompleted = true;
            break;
        }
        co_await engine::NextFrame{};
    }
    SetupDefaultConfig();
}

void FirebaseRemote::SetupDefaultConfig() {
    // The defaults go out as JSON text under the same keys, the form in which GetRemoteData reads
    // the values back.
    RemoteDefaultsMap defaults;
    ForEachKey([&](const char* key, auto&, auto& def) { defaults[key] = RecordToJson(def).dump(); });
    // Listeners get the map before it is handed to the service.
    if (!OnSetDefault.empty())
        OnSetDefault.Invoke(defaults);
    engine::Ref<FirebaseRemote> self(this);
    // The keys are read only in this callback, once the service has dealt with the defaults. The
    // task's result is not looked at, so reading goes ahead even if setting them failed.
    services::RemoteConfigService::SetDefaultsAsync(defaults, [self](const services::FetchTaskResult&) {
        if (FirebaseRemote* live = self.Get())
            live->GetRemoteData();
        else
            IsFirebaseGetDataCompleted = true; // nothing left to read into; release the waiters
    });
}

void FirebaseRemote::GetRemoteData() {
    ForEachKey([](const char* key, auto& live, auto&) {
        // One guarded call per key, so trouble with one key is kept away from the others and from
        // the flag set at the end.
        engine::CallGuarded("FirebaseRemote", fmt::format("reading key '{}'", key), [&] {
            const std::optional<std::string> text =
                APIExtention::CorrectString(services::RemoteConfigService::GetValue(key));
            ApiDebug(fmt::format(" FirebaseRemote - key {}:{}", key, text.value_or("")));
            if (!text) {
                engine::Debug::LogWarning(
                    fmt::format("FirebaseRemote: key '{}' has no value; its record is kept", key));
                return;
            }
            using Record = std::remove_reference_t<decltype(live)>;
            // Parsed into a separate record with the live one passed as the base, and moved over
            // only on success, so a refused text leaves the live record untouched.
            if (std::optional<Record> parsed = ParseRecord<Record>(key, *text, live))
                live = std::move(*parsed);
            else
                engine::Debug::LogWarning(
                    fmt::format("FirebaseRemote: key '{}' is not a JSON object; its record is kept", key));
        });
    });
    // Raised after the last key, because waiters such as the version check read the records as
    // soon as they see it.
    IsFirebaseGetDataCompleted = true;
}

} // namespace Varnel::FirebaseService

void game_lifetime::ResetFirebaseRemote() {
    using Varnel::FirebaseService::FirebaseRemote;
    // These members are static and outlive the component. A flag left true would release the
    // version check before the next read, and old listeners would still be called.
    FirebaseRemote::IsFirebaseInitCompleted = false;
    FirebaseRemote::IsFirebaseGetDataCompleted = false;
    FirebaseRemote::OnSetDefault.Clear();
    FirebaseRemote::OnSetDataCompleted.Clear();
}
