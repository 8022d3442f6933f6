/*
 * Carries push tokens and messages from the push service to the static callbacks. Start offers
 * Init to the services gate, Init subscribes to both service events, and the two handlers pass on
 * what arrives. The token and callbacks are shared by all components, while the subscription ids
 * and the flag guarding them belong to one.
 */
#include "sdk/core/firebase_messaging.h"

#include "engine/loop/player_loop.h"
#include "engine/objects/ref.h"

#include "sdk/core/firebase_service_instance.h"
#include "sdk/lifetime/sdk_state.h"

namespace Varnel::FirebaseService {

FirebaseMessaging::FirebaseMessaging() {}

// A copy has subscribed to nothing yet.
FirebaseMessaging::FirebaseMessaging(const FirebaseMessaging& other) : CopyableBehaviour(other) {}

// Covers a component that goes away without OnDestroy; after OnDestroy the cleared flag makes this
// a no-op.
FirebaseMessaging::~FirebaseMessaging() {
    Unsubscribe();
}

void FirebaseMessaging::Start() {
    // The gate may run the callback much later, so it holds a Ref that yields null once the
    // component is gone, not a raw pointer.
    engine::Ref<FirebaseMessaging> self(this);
    FirebaseInstance::CheckAndTryInit([self] {
        if (FirebaseMessaging* live = self.Get())
            live->Init();
    });
}

void FirebaseMessaging::OnDestroy() {
    Unsubscribe();
}

void FirebaseMessaging::Init() {
    // A second subscription would overwrite the stored ids, and the first pair could no longer be
    // removed.
    if (isSubscribed)
        return;
    isSubscribed = true;
    engine::Ref<FirebaseMessaging> self(this);
    tokenSubscription = services::PushMessagingService::AddTokenReceived([self](const auto& token) {
        if (FirebaseMessaging* live = self.Get())
            live->OnTokenReceived(token);
    });
    messageSubscription = services::PushMessagingService::AddMessageReceived([self](const auto& message) {
        if (FirebaseMessaging* live = self.Get())
            live->OnMessageReceived(message);
    });
}

void FirebaseMessaging::OnTokenReceived(const services::TokenReceivedEventArgs& token) {
    // Stored before the callback runs, so a listener reading the static token sees the new one.
    FirebaseMessagingToken = token.Token;
    if (EventOnTokenReceived)
        EventOnTokenReceived(token);
}

void FirebaseMessaging::OnMessageReceived(const services::MessageReceivedEventArgs& message) {
    if (EventOnMessageReceived)
        EventOnMessageReceived(message);
}

void FirebaseMessaging::Unsubscribe() {
    if (!isSubscribed)
        return;
    isSubscribed = false;
    services::PushMessagingService::RemoveTokenReceived(tokenSubscription);
    services::PushMessagingService::RemoveMessageReceived(messageSubscription);
}

} // namespace Varnel::FirebaseService

void sdk_state::ResetFirebaseMessaging() {
    using Varnel::FirebaseService::FirebaseMessaging;
    FirebaseMessaging::FirebaseMessagingToken.reset();
    FirebaseMessaging::EventOnTokenReceived = {};
    FirebaseMessaging::EventOnMessageReceived = {};
}
