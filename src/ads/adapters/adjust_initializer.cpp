#include "ads/adapters/adjust_initializer.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "services/analytics/analytics_service.h"

#include "ads/adapters/adjust_adapter.h"
#include "ads/lifetime/ads_lifetime.h"
#include "game/remote/firebase_remote.h"
#include "sdk/analytics/tracking_manager.h"

#include <memory>
#include <optional>

namespace VarnelSDK::Runtime::Analytics::Adapters {
namespace {

struct IdAnswer {
    bool isDone = false;
    bool hasId = false;
    std::string id;
};

} // namespace

void AdjustInitializer::Start() {
    auto adapter = std::make_shared<AdjustAdapter>(TrackingManager::Settings());
    if (!adapter->isStarted()) {
        engine::Debug::LogWarning("Adjust: the attribution service did not start; adapter not added");
        return;
    }
    if (!TrackingManager::AddMmpAdapter(adapter)) {
        return;
    }
    StartCoroutine([this]() { return WaitGetFirebaseAppInstanceId(); });
}

engine::Routine AdjustInitializer::WaitGetFirebaseAppInstanceId() {
    co_await engine::WaitUntil(
        [] { return Varnel::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted; });
    auto answer = std::make_shared<IdAnswer>();
    services::AnalyticsService::GetAppInstanceIdAsync([answer](std::optional<std::string> id) {
        answer->hasId = id.has_value();
        answer->id = id.value_or("");
        answer->isDone = true;
    });
    // The wait holds a plain pointer: the frame keeps the answer alive, and a
    // lambda that owns something is not safe as a temporary of a co_await.
    const IdAnswer* pending = answer.get();
    co_await engine::WaitUntil([pending] { return pending->isDone; });
    // A failed request leaves the id empty.
    if (!answer->hasId) {
        co_return;
    }
    firebaseAppInstanceId = answer->id;
    engine::Debug::Log("Firebase App Instance Id: " + firebaseAppInstanceId);
}

} // namespace VarnelSDK::Runtime::Analytics::Adapters

// The id belongs to one run of the game: a new object world starts without it.
void ads_lifetime::ResetAdjustInstanceId() {
    VarnelSDK::Runtime::Analytics::Adapters::AdjustInitializer::firebaseAppInstanceId.clear();
}
