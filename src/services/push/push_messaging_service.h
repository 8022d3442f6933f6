#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace services {

struct TokenReceivedEventArgs {
    std::string Token;
};

struct PushMessage {
    std::string MessageId;
    std::string From;
    std::string NotificationTitle;
    std::string NotificationBody;
    std::map<std::string, std::string> Data;
};

struct MessageReceivedEventArgs {
    PushMessage Message;
};

// Stand-in for the push-messaging service. Nothing arrives by itself: tests
// and tools inject registration tokens and messages, which reach every
// subscriber at once, on the injecting thread, in subscription order. A
// subscriber added after a token was issued is handed the last token on
// subscribing, as the service does for late listeners. Everything is cleared
// when the object world is reset. Main thread only.
class PushMessagingService {
public:
    using TokenHandler = std::function<void(const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const MessageReceivedEventArgs&)>;

    // Return ids for the matching Remove.
    static int AddTokenReceived(TokenHandler handler);
    static void RemoveTokenReceived(int id);
    static int AddMessageReceived(MessageHandler handler);
    static void RemoveMessageReceived(int id);

    static void InjectToken(const std::string& token);
    static void InjectMessage(const PushMessage& message);

    static std::optional<std::string> lastToken();
    static int SubscriberCount();
};

} // namespace services
