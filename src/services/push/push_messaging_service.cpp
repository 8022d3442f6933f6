/*
 * Delivers injected push tokens and messages to subscribers, synchronously and inside the inject
 * call. Subscribers live in two lists that share one id counter, so an id from one list never
 * matches an entry of the other. The last token is kept for later subscribers, while a message
 * reaches only those subscribed when it is injected.
 */
#include "services/push/push_messaging_service.h"

#include "engine/loop/player_loop.h"
#include "services/lifetime/services_state.h"

#include <vector>

namespace services {

namespace {

template <class Handler> struct Subscription {
    int id;
    Handler handler;
};

struct PushState {
    std::vector<Subscription<PushMessagingService::TokenHandler>> tokenHandlers;
    std::vector<Subscription<PushMessagingService::MessageHandler>> messageHandlers;
    std::optional<std::string> token;
    int nextId = 1;
};

PushState& State() {
    static PushState& state = *new PushState;
    return state;
}

// Handlers run over a snapshot so that one may subscribe or unsubscribe
// while an event is being raised; one that throws does not stop the others.
template <class Handler, class Event>
void Raise(std::vector<Subscription<Handler>> handlers, const Event& event) {
    for (const auto& subscription : handlers)
        if (subscription.handler)
            engine::CallGuarded("PushMessagingService", "a subscriber", [&] { subscription.handler(event); });
}

} // namespace

int PushMessagingService::AddTokenReceived(TokenHandler handler) {
    PushState& s = State();
    const int id = s.nextId++;
    // The handler is copied into the list and the local one is called below, because a handler
    // that subscribes others can make the vector reallocate.
    s.tokenHandlers.push_back({id, handler});
    if (s.token && handler) {
        const TokenReceivedEventArgs event{*s.token};
        engine::CallGuarded("PushMessagingService", "a subscriber", [&] { handler(event); });
    }
    return id;
}

void PushMessagingService::RemoveTokenReceived(int id) {
    std::erase_if(State().tokenHandlers, [id](const auto& s) { return s.id == id; });
}

int PushMessagingService::AddMessageReceived(MessageHandler handler) {
    PushState& s = State();
    const int id = s.nextId++;
    s.messageHandlers.push_back({id, std::move(handler)});
    return id;
}

void PushMessagingService::RemoveMessageReceived(int id) {
    std::erase_if(State().messageHandlers, [id](const auto& s) { return s.id == id; });
}

void PushMessagingService::InjectToken(const std::string& token) {
    PushState& s = State();
    // Stored before raising, so a handler that subscribes another one during the event gets it
    // served with the new token.
    s.token = token;
    Raise(s.tokenHandlers, TokenReceivedEventArgs{token});
}

void PushMessagingService::InjectMessage(const PushMessage& message) {
    Raise(State().messageHandlers, MessageReceivedEventArgs{message});
}

std::optional<std::string> PushMessagingService::lastToken() {
    return State().token;
}

int PushMessagingService::SubscriberCount() {
    const PushState& s = State();
    return static_cast<int>(s.tokenHandlers.size() + s.messageHandlers.size());
}

} // namespace services

// Ids start again at 1, so an id kept from before a reset can match a new subscription; drop old
// ids.
void services_state::ResetPushMessaging() {
    services::State() = services::PushState{};
}
