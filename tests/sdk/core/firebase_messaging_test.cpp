/*
 * Checks that the messaging component subscribes to the push service after the gate has answered,
 * and unsubscribes when its object is destroyed. Tokens and messages are injected into the push
 * service. The tests then read them back from the component's static token and static handlers,
 * which are set before the component is added.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "services/gate/dependency_check.h"
#include "services/push/push_messaging_service.h"

#include "sdk/core/firebase_messaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services::PushMessagingService;
using Varnel::FirebaseService::FirebaseMessaging;

TEST(FirebaseMessaging, ListensOnlyOnceTheGateHasAnsweredAndHandsTokensAndMessagesOn) {
    engine::testing::World world;
    services::DependencyCheckSettings settings;
    // Long enough for the two frames below to pass while the check is still running.
    settings.delaySec = 1.0;
    services::DependencyCheck::Configure(settings);

    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    FirebaseMessaging::EventOnTokenReceived = [&](const services::TokenReceivedEventArgs& e) {
        tokens.push_back(e.Token);
    };
    FirebaseMessaging::EventOnMessageReceived = [&](const services::MessageReceivedEventArgs& e) {
        // at() throws when the key is missing, so a message has to carry "song" here.
        messages.push_back(e.Message.Data.at("song"));
    };

    engine::GameObject::Create("Messaging")->AddComponent<FirebaseMessaging>();
    world.Step(2);
    // A token issued while the gate is still checking reaches the component
    // when it subscribes.
    PushMessagingService::InjectToken("token-1");
    EXPECT_EQ(PushMessagingService::SubscriberCount(), 0);
    EXPECT_FALSE(FirebaseMessaging::FirebaseMessagingToken.has_value());

    // Takes the world past the 1 s delay, so the gate answers and the waiting token is delivered.
    world.StepSeconds(1.1);
    EXPECT_EQ(FirebaseMessaging::FirebaseMessagingToken, "token-1");
    PushMessagingService::InjectToken("token-2");
    services::PushMessage message;
    message.Data["song"] = "Level3";
    PushMessagingService::InjectMessage(message);

    EXPECT_EQ(FirebaseMessaging::FirebaseMessagingToken, "token-2");
    // Each token is reported once, the one issued before the subscription included.
    EXPECT_EQ(tokens, (std::vector<std::string>{"token-1", "token-2"}));
    EXPECT_EQ(messages, std::vector<std::string>{"Level3"});
    world.ExpectNoErrors();
}

TEST(FirebaseMessaging, DestroyedComponentStopsListening) {
    engine::testing::World world;
    int received = 0;
    FirebaseMessaging::EventOnMessageReceived = [&](const services::MessageReceivedEventArgs&) {
        ++received;
    };
    engine::GameObject* object = engine::GameObject::Create("Messaging");
    object->AddComponent<FirebaseMessaging>();
    world.Step(3);
    // Proves the component was listening. Without it the zeros below would also hold for a
    // component that had not subscribed.
    ASSERT_EQ(PushMessagingService::SubscriberCount(), 2);

    engine::Object::Destroy(object);
    world.Step();
    PushMessagingService::InjectMessage({});
    PushMessagingService::InjectToken("after");
    EXPECT_EQ(PushMessagingService::SubscriberCount(), 0);
    EXPECT_EQ(received, 0);
    // The token injected after the destruction must not be stored either.
    EXPECT_FALSE(FirebaseMessaging::FirebaseMessagingToken.has_value());
    world.ExpectNoErrors();
}

} // namespace
