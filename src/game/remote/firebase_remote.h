#pragma once

#include "engine/routines/routine.h"

#include "game/remote/remote_records.h"
#include "toolkit/core/singleton_component.h"

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace services {
struct FetchTaskResult;
}

namespace Varnel::FirebaseService {

// Remote key to the JSON text of its default record, as handed to the
// remote-configuration service.
using RemoteDefaultsMap = std::map<std::string, std::string>;

// A static notification list. Callbacks run in the order added; one that
// throws is logged and the next still runs. Main thread only.
template <class... Args> class RemoteNotice {
public:
    // Returns an id for Remove.
    int Add(std::function<void(Args...)> callback) {
        const int id = nextId++;
        callbacks.push_back({id, std::move(callback)});
        return id;
    }
    void Remove(int id) {
        std::erase_if(callbacks, [id](const Entry& e) { return e.id == id; });
    }
    bool empty() const { return callbacks.empty(); }
    void Clear() { callbacks.clear(); }
    // Runs over a snapshot, so a callback may add or remove others.
    void Invoke(Args... args) const;

private:
    struct Entry {
        int id;
        std::function<void(Args...)> callback;
    };
    std::vector<Entry> callbacks;
    int nextId = 1;
};

// The default records in key order (see FirebaseRemote::commonClass).
// updateonvalidatestart
using RemoteRecord =
    std::variant<ApiInfor, GameRemote, DailyRewardConfig, SkinConfig, TubeConfig, StoreConfig, StepConfig,
                 StepConfig1, BannerConfig, MoreGameInPubScale, NativeAdFullConfig, NativeBannerConfig>;
// updateonvalidateend

// The game's remote configuration: for each remote key a live record, which
// every reader uses as it stands, and a default record.
//
// Start-up: the services gate runs Init, which fetches the remote values; on
// a successful fetch their activation is started. Whatever the fetch's
// outcome the defaults are then registered with the service, and once that
// completes every key is read into its live record and IsFirebaseGetDataCompleted
// rises. The service's completions arrive on the main thread, so records and
// flags are only ever written there. Should the service not answer at all,
// the start-up gives up after kStartUpTimeoutSec of real time and reads the
// keys anyway, so waiting readers are always released.
//
// The default records are read from the content's "RemoteDefaults" resource
// when the component is constructed; a test may change them before the
// component's object is first activated.
class FirebaseRemote : public SingletonComponent<FirebaseRemote> {
public:
    static constexpr double kStartUpTimeoutSec = 30.0;

    FirebaseRemote();

    void RegisterInstance() override;

    // initdefaultstart
    const ApiInfor& GetApiInfor() const { return apiInfor; }
    const GameRemote& GetGameRemote() const { return gameRemote; }
    const DailyRewardConfig& GetDailyRewardConfig() const { return dailyRewardConfig; }
    const SkinConfig& GetSkinConfig() const { return skinConfig; }
    const TubeConfig& GetTubeConfig() const { return tubeConfig; }
    const StoreConfig& GetStoreConfig() const { return storeConfig; }
    const StepConfig& GetStepConfig() const { return stepConfig; }
    const StepConfig1& GetStepConfig1() const { return stepConfig1; }
    const BannerConfig& GetBannerConfig() const { return bannerConfig; }
    const MoreGameInPubScale& GetMoreGameInPubScale() const { return moreGameInPubScale; }
    const NativeAdFullConfig& GetNativeAdFullConfig() const { return nativeAdFullConfig; }
    const NativeBannerConfig& GetNativeBannerConfig() const { return nativeBannerConfig; }
    // initdefaultend

    // Writes "Tag Varnel log <content>" as an information line.
    static void ApiDebug(const std::string& content);
    // The JSON text of the default record at that position of commonClass;
    // empty text (logged) for a position outside it.
    std::string CopyDefaultValue(int index) const;
    void GetKey(const std::string& key) { (void)key; }
    // Rebuilds commonClass from the default records.
    void OnValidate();

    // The live and default record of every key.
    // CreateClassContructorStart
    ApiInfor apiInfor;
    ApiInfor apiInforDF;
    GameRemote gameRemote;
    GameRemote gameRemoteDF;
    DailyRewardConfig dailyRewardConfig;
    DailyRewardConfig dailyRewardConfigDF;
    SkinConfig skinConfig;
    SkinConfig skinConfigDF;
    TubeConfig tubeConfig;
    TubeConfig tubeConfigDF;
    StoreConfig storeConfig;
    StoreConfig storeConfigDF;
    StepConfig stepConfig;
    StepConfig stepConfigDF;
    StepConfig1 stepConfig1;
    StepConfig1 stepConfig1DF;
    BannerConfig bannerConfig;
    BannerConfig bannerConfigDF;
    MoreGameInPubScale moreGameInPubScale;
    MoreGameInPubScale moreGameInPubScaleDF;
    NativeAdFullConfig nativeAdFullConfig;
    NativeAdFullConfig nativeAdFullConfigDF;
    NativeBannerConfig nativeBannerConfig;
    NativeBannerConfig nativeBannerConfigDF;
    // CreateClassContructorEnd

    std::vector<RemoteRecord> commonClass;

    // The fetch has finished, whatever its outcome.
    bool IsFirebaseFetchCompleted = false;
    // The services gate has called back.
    static inline bool IsFirebaseInitCompleted = false;
    // Every key has been read (also when reads failed).
    static inline bool IsFirebaseGetDataCompleted = false;
    // Runs with the defaults just before they are registered, so that other
    // parts can add keys of their own.
    static inline RemoteNotice<RemoteDefaultsMap&> OnSetDefault;
    static inline RemoteNotice<> OnSetDataCompleted;

private:
    void Init();
    void FetchComplete(const services::FetchTaskResult& task);
    engine::Routine WaitFetchThenSetDefaults();
    void SetupDefaultConfig();
    void GetRemoteData();
    void LoadDefaultRecords();
    void InitDefault();

    // Calls f(key, live record, default record) for every key in key order:
    // registering the defaults, reading the keys, the validation list and the
    // copying of the defaults all walk this one list.
    template <class F> void ForEachKey(F&& f);
};

template <class... Args> void RemoteNotice<Args...>::Invoke(Args... args) const {
    const std::vector<Entry> snapshot = callbacks;
    for (const Entry& entry : snapshot) {
        try {
            entry.callback(args...);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("FirebaseRemote: a notice callback threw '") + e.what() +
                                    "'; skipped");
        } catch (...) {
            engine::Debug::LogError("FirebaseRemote: a notice callback threw; skipped");
        }
    }
}

} // namespace Varnel::FirebaseService
