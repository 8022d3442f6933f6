#pragma once

#include "engine/objects/behaviour.h"
#include "services/push/push_messaging_service.h"

#include <functional>
#include <optional>
#include <string>

namespace Varnel::FirebaseService {

// Listens for push-messaging tokens and messages once the services gate has
// opened (or given up), and hands them on to game features through the two
// static callbacks. Subscribes once per component, from its first frame, and
// unsubscribes when destroyed.
class FirebaseMessaging : public engine::CopyableBehaviour<FirebaseMessaging> {
public:
    // The last registration token received; none until one arrives.
    static inline std::optional<std::string> FirebaseMessagingToken;
    static inline std::function<void(const services::TokenReceivedEventArgs&)> EventOnTokenReceived;
    static inline std::function<void(const services::MessageReceivedEventArgs&)> EventOnMessageReceived;

    FirebaseMessaging();
    FirebaseMessaging(const FirebaseMessaging& other);
    ~FirebaseMessaging() override;

    void Start() override;
    void OnDestroy() override;

    void Init();
    void OnTokenReceived(const services::TokenReceivedEventArgs& token);
    void OnMessageReceived(const services::MessageReceivedEventArgs& message);

private:
    void Unsubscribe();

    int tokenSubscription = 0;
    int messageSubscription = 0;
    bool isSubscribed = false;
};

} // namespace Varnel::FirebaseService
