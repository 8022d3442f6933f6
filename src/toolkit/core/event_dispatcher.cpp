/*
 * Keeps a map from event id to an ordered list of shared registrations, which PostEvent walks by
 * copy. Each removal path both takes the registration out of the map and sets its isRemoved flag,
 * and that flag is how a post already under way learns to skip it. There is no lock, so calls must
 * stay on one thread.
 */
#include "toolkit/core/event_dispatcher.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace Varnel {
namespace {

// Shared between the map and the snapshots of running posts, so it can outlive its removal from
// the map until the last snapshot lets go.
struct Registration {
    EventListener listener;
    bool isRemoved = false;
};

using RegistrationList = std::vector<std::shared_ptr<Registration>>;

// An id has an entry only while its list is not empty.
std::map<EventID, RegistrationList>& ListenersDict() {
    static std::map<EventID, RegistrationList> listeners;
    return listeners;
}

void MarkRemoved(RegistrationList& list) {
    for (const auto& registration : list) {
        registration->isRemoved = true;
    }
}

void Unregister(EventID eventID, const std::shared_ptr<Registration>& registration) {
    // A listener may remove itself and then throw; the Unregister call in PostEvent then ends
    // here.
    if (registration->isRemoved) {
        return;
    }
    registration->isRemoved = true;
    auto& listeners = ListenersDict();
    auto it = listeners.find(eventID);
    if (it == listeners.end()) {
        return;
    }
    std::erase(it->second, registration);
    if (it->second.empty()) {
        listeners.erase(it);
    }
}

void WarnNoListener(EventID eventID) {
    engine::Debug::LogWarning("RemoveListener, event : " + ToString(eventID) + ", no listener found");
}

} // namespace

void EventDispatcher::RegisterListener(EventID eventID, EventListener callback) {
    ListenersDict()[eventID].push_back(std::make_shared<Registration>(Registration{std::move(callback)}));
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender,
                                std::optional<EventParams> param) {
    auto& listeners = ListenersDict();
    auto it = listeners.find(eventID);
    if (it == listeners.end()) {
        return;
    }
    // Copies the pointers because a listener may grow, shrink or erase the list; from here on the
    // loop no longer depends on the map.
    const RegistrationList snapshot = it->second;
    for (const auto& registration : snapshot) {
        if (registration->isRemoved) {
            continue;
        }
        std::string failure;
        // A none listener is accepted on registration and found out only here or in
        // RemoveRedundancies.
        if (registration->listener.IsNone()) {
            failure = "the listener is none";
        } else if (registration->listener.IsTargetDestroyed()) {
            failure = "the listener's target has been destroyed";
        } else {
            try {
                registration->listener(sender, param);
                // Success skips the logging and removal below.
                continue;
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown exception";
            }
        }
        engine::Debug::LogError("Error when PostEvent : " + ToString(eventID) + ", message : " + failure);
        Unregister(eventID, registration);
    }
}

void EventDispatcher::RemoveListener(EventID eventID, const EventListener& callback) {
    auto& listeners = ListenersDict();
    auto it = listeners.find(eventID);
    if (it == listeners.end()) {
        WarnNoListener(eventID);
        return;
    }
    auto match = std::find_if(it->second.begin(), it->second.end(),
                              [&](const auto& registration) { return registration->listener == callback; });
    if (match != it->second.end()) {
        // Passes a copy of the pointer: *match refers to an element of the very list that
        // std::erase shifts while comparing against it.
        Unregister(eventID, std::shared_ptr<Registration>(*match));
    }
}

void EventDispatcher::RemoveListener(EventID eventID) {
    auto& listeners = ListenersDict();
    auto it = listeners.find(eventID);
    if (it == listeners.end()) {
        WarnNoListener(eventID);
        return;
    }
    MarkRemoved(it->second);
    listeners.erase(it);
}

void EventDispatcher::RemoveRedundancies() {
    auto& listeners = ListenersDict();
    for (auto it = listeners.begin(); it != listeners.end();) {
        RegistrationList& list = it->second;
        // Runs from the back, so erasing at i shifts only entries already checked: with three
        // entries the order is 2, 1, 0.
        for (size_t i = list.size(); i-- > 0;) {
            const EventListener& listener = list[i]->listener;
            if (listener.IsNone() || listener.IsTargetDestroyed()) {
                list[i]->isRemoved = true;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Drops an emptied id to keep the rule at ListenersDict, since PostEvent and
        // RemoveListener take a found id to mean it has listeners.
        it = list.empty() ? listeners.erase(it) : std::next(it);
    }
}

void EventDispatcher::ClearAllListener() {
    auto& listeners = ListenersDict();
    for (auto& [eventID, list] : listeners) {
        MarkRemoved(list);
    }
    listeners.clear();
}

} // namespace Varnel

void toolkit_state::ResetEventDispatcher() {
    Varnel::EventDispatcher::ClearAllListener();
}
