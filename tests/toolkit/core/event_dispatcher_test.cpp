/*
 * Pins down who is called when an event is posted, in which order, and what happens when listeners
 * change, fail or disappear. Probes append their names to a list owned by the fixture, and
 * PostAndTakeCalls empties that list, posts one event and returns the names, so a test compares
 * whole call sequences. Removal works with freshly made listeners, because equality depends on
 * target and operation. The log is the second thing to look at: it tells a failed listener from
 * one that was simply not found.
 */
#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "toolkit/core/event_dispatcher.h"
#include "toolkit/core/event_dispatcher_extension.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogLevel;
using Varnel::EventDispatcher;
using Varnel::EventID;
using Varnel::EventListener;
using Varnel::EventParams;

// Appends its name to a shared call log; `onCall` lets a test act from inside a call.
class Probe : public engine::Behaviour {
public:
    void OnEvent() {
        // Noted before the hook runs, so a probe whose hook throws still appears in the list.
        calls->push_back(gameObject()->name);
        if (onCall) {
            onCall();
        }
    }
    void OnOtherEvent() { calls->push_back(gameObject()->name + " (other)"); }
    void OnValues(engine::Component* sender, const std::optional<EventParams>& param) {
        // Kept for the test to read after the post has returned; the parameters are copied.
        lastSender = sender;
        lastParam = param;
    }

    // A new listener on each call, equal to earlier ones of the same probe, so it serves for
    // removal as well as for registration.
    EventListener Listener() { return EventListener(this, &Probe::OnEvent); }

    // Must be set before the first event, since OnEvent writes through it; MakeProbe does that.
    std::vector<std::string>* calls = nullptr;
    std::function<void()> onCall;
    engine::Component* lastSender = nullptr;
    std::optional<EventParams> lastParam;
};

// Inherits its handlers: listeners name them through the base.
class LoudProbe : public Probe {};

class EventDispatcherTest : public ::testing::Test {
protected:
    Probe* MakeProbe(const std::string& name) {
        Probe* probe = GameObject::Create(name)->AddComponent<Probe>();
        probe->calls = &calls;
        return probe;
    }

    std::vector<std::string> PostAndTakeCalls(EventID id = EventID::UpdateData) {
        // Leaves only the names from this one post.
        calls.clear();
        EventDispatcher::PostEvent(id, nullptr);
        return calls;
    }

    engine::testing::World world;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(EventDispatcherTest, ListenersAreMatchedByTargetAndOperation) {
    Probe* a = MakeProbe("a");
    Probe* b = MakeProbe("b");
    EventDispatcher::RegisterListener(EventID::UpdateData, a->Listener());
    EventDispatcher::RegisterListener(EventID::UpdateData, b->Listener());
    // The same listener may be registered twice and is then called twice, in its registered
    // places.
    EventDispatcher::RegisterListener(EventID::UpdateData, a->Listener());
    EXPECT_EQ(PostAndTakeCalls(), (Calls{"a", "b", "a"}));

    // Same object, another operation: not equal, and silently not found.
    EventDispatcher::RemoveListener(EventID::UpdateData, EventListener(a, &Probe::OnOtherEvent));
    EXPECT_EQ(PostAndTakeCalls(), (Calls{"a", "b", "a"}));

    // A freshly made listener removes the first equal registration only.
    EventDispatcher::RemoveListener(EventID::UpdateData, EventListener(a, &Probe::OnEvent));
    EXPECT_EQ(PostAndTakeCalls(), (Calls{"b", "a"}));

    // A named listener never equals one made from a member function, even on the same target.
    EventDispatcher::RemoveListener(EventID::UpdateData, EventListener(a, "tagged", [](auto*, auto&) {}));
    EXPECT_EQ(PostAndTakeCalls(), (Calls{"b", "a"}));
    // Removing an unknown listener stays silent as long as the event has others; the warning comes
    // only when the event has no entry at all.
    EXPECT_TRUE(world.log().Entries().empty());
    EXPECT_EQ(PostAndTakeCalls(EventID::ShowToast), Calls{});

    // A handler inherited from a base class is one operation, however it is named.
    LoudProbe* loud = GameObject::Create("loud")->AddComponent<LoudProbe>();
    loud->calls = &calls;
    // OnEvent is a member of Probe, so both spellings give the same member pointer, and the
    // removal below finds this registration.
    EventDispatcher::RegisterListener(EventID::UpdateData, EventListener(loud, &LoudProbe::OnEvent));
    EventDispatcher::RemoveListener(EventID::UpdateData, EventListener(loud, &Probe::OnEvent));
    EXPECT_EQ(PostAndTakeCalls(), (Calls{"b", "a"}));
}

TEST_F(EventDispatcherTest, NamedListenersAreEqualByTargetAndName) {
    Probe* a = MakeProbe("a");
    int called = 0;
    EventDispatcher::RegisterListener(EventID::Mute,
                                      EventListener(a, "mute", [&](auto*, auto&) { ++called; }));
    // Same name but another target, so the listener of a stays registered.
    EventDispatcher::RemoveListener(EventID::Mute, EventListener(MakeProbe("b"), "mute", nullptr));
    EventDispatcher::PostEvent(EventID::Mute, nullptr);
    EXPECT_EQ(called, 1);
    // The callback takes no part in the comparison, so null is enough to find and remove the
    // listener.
    EventDispatcher::RemoveListener(EventID::Mute, EventListener(a, "mute", nullptr));
    EventDispatcher::PostEvent(EventID::Mute, nullptr);
    EXPECT_EQ(called, 1);
}

// The set of listeners is fixed when the post starts, but a removal still counts: a listener added
// during the post waits for the next one, while one removed before its turn is skipped. Removing
// the one being called does not disturb those after it.
TEST_F(EventDispatcherTest, APostCallsTheListenersRegisteredWhenItStarted) {
    struct Case {
        const char* what;
        std::function<void(Probe* a, Probe* b, Probe* c)> duringCallOfA;
        Calls firstPost;
        Calls secondPost;
    };
    const Case cases[] = {
        {"a registers d",
         [&](Probe*, Probe*, Probe*) {
             EventDispatcher::RegisterListener(EventID::UpdateData, MakeProbe("d")->Listener());
         },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"a removes itself",
         [](Probe* a, Probe*, Probe*) {
             EventDispatcher::RemoveListener(EventID::UpdateData, a->Listener());
         },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a removes b",
         [](Probe*, Probe* b, Probe*) {
             EventDispatcher::RemoveListener(EventID::UpdateData, b->Listener());
         },
         {"a", "c"},
         {"a", "c"}},
        {"a removes every listener",
         [](Probe*, Probe*, Probe*) { EventDispatcher::RemoveListener(EventID::UpdateData); },
         {"a"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one dispatcher, and probes of earlier rounds still exist, so their
        // listeners would be called again. Their hooks also refer to locals of a finished round.
        EventDispatcher::ClearAllListener();
        Probe* a = MakeProbe("a");
        Probe* b = MakeProbe("b");
        Probe* third = MakeProbe("c");
        for (Probe* probe : {a, b, third}) {
            EventDispatcher::RegisterListener(EventID::UpdateData, probe->Listener());
        }
        bool once = true;
        a->onCall = [&] {
            // The exchange gives true once and false from then on, so the change happens in the
            // first post and the second only shows its result.
            if (std::exchange(once, false)) {
                c.duringCallOfA(a, b, third);
            }
        };
        EXPECT_EQ(PostAndTakeCalls(), c.firstPost);
        EXPECT_EQ(PostAndTakeCalls(), c.secondPost);
    }
    world.ExpectNoErrors();
}

TEST_F(EventDispatcherTest, AFailingListenerIsLoggedRemovedAndTheOthersStillRun) {
    Probe* a = MakeProbe("a");
    Probe* b = MakeProbe("b");
    Probe* c = MakeProbe("c");
    b->onCall = [] { throw std::runtime_error("boom"); };
    for (Probe* probe : {a, b, c}) {
        EventDispatcher::RegisterListener(EventID::UpdateData, probe->Listener());
    }
    // The failing listener was called and noted its name before it threw; c still got its turn.
    EXPECT_EQ(PostAndTakeCalls(), (Calls{"a", "b", "c"}));
    // One failure is enough to be removed, and the log below therefore holds a single error for
    // two posts.
    EXPECT_EQ(PostAndTakeCalls(), (Calls{"a", "c"}));
    EXPECT_EQ(world.log().Messages(LogLevel::Error),
              Calls{"Error when PostEvent : UpdateData, message : boom"});
    world.AllowError("Error when PostEvent : UpdateData");

    // An id whose only listener fails loses its entry.
    EventDispatcher::RegisterListener(EventID::ReviewSong, b->Listener());
    // The hook of b still throws, so the only listener of this event is dropped.
    PostAndTakeCalls(EventID::ReviewSong);
    // Clears the errors and leaves the log to the removal that follows.
    world.log().Clear();
    // The warning is the visible sign that the entry itself is gone: with an entry left, the
    // removal would be silent.
    EventDispatcher::RemoveListener(EventID::ReviewSong, b->Listener());
    EXPECT_EQ(world.log().Messages(LogLevel::Warning),
              Calls{"RemoveListener, event : ReviewSong, no listener found"});
    world.AllowError("Error when PostEvent : ReviewSong");
    world.ExpectNoErrors();
}

TEST_F(EventDispatcherTest, AListenerOfADestroyedTargetIsNeverCalled) {
    Probe* gone = MakeProbe("gone");
    Probe* kept = MakeProbe("kept");
    EventDispatcher::RegisterListener(EventID::UpdateData, gone->Listener());
    EventDispatcher::RegisterListener(EventID::UpdateData, kept->Listener());
    engine::Object::Destroy(gone->gameObject());
    // The target has to be really destroyed before the post.
    world.Step();

    EXPECT_EQ(PostAndTakeCalls(), Calls{"kept"});
    EXPECT_EQ(PostAndTakeCalls(), Calls{"kept"});
    // Two posts but one error: the first post found the dead target and removed its listener, so
    // the second had nothing to report.
    ASSERT_EQ(world.log().Messages(LogLevel::Error).size(), 1u);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Error when PostEvent : UpdateData, message : "), 1);
    world.AllowError("Error when PostEvent : UpdateData");
    world.ExpectNoErrors();
}

TEST_F(EventDispatcherTest, RemoveRedundanciesDropsNoneAndDestroyedListeners) {
    Probe* gone = MakeProbe("gone");
    Probe* kept = MakeProbe("kept");
    // A default-made listener has no target. This event gets only useless listeners, the next one
    // a useless and a live one.
    EventDispatcher::RegisterListener(EventID::ChangeCamera, EventListener());
    EventDispatcher::RegisterListener(EventID::ChangeCamera, gone->Listener());
    EventDispatcher::RegisterListener(EventID::UpdateCanvas, EventListener());
    EventDispatcher::RegisterListener(EventID::UpdateCanvas, kept->Listener());
    engine::Object::Destroy(gone->gameObject());
    world.Step();

    EventDispatcher::RemoveRedundancies();
    // No error may come from this post, which shows that the empty listener was removed and not
    // merely skipped.
    EXPECT_EQ(PostAndTakeCalls(EventID::UpdateCanvas), Calls{"kept"});
    // Both listeners of this event were dropped and its entry with them, hence the warning.
    EventDispatcher::RemoveListener(EventID::ChangeCamera);
    EXPECT_EQ(world.log().Messages(LogLevel::Warning),
              Calls{"RemoveListener, event : ChangeCamera, no listener found"});
    world.ExpectNoErrors();
}

TEST_F(EventDispatcherTest, ListenersGetTheSenderAndTheValuesOrNone) {
    Probe* listener = MakeProbe("listener");
    Probe* poster = MakeProbe("poster");
    EventDispatcher::RegisterListener(EventID::ShowToast, EventListener(listener, &Probe::OnValues));

    // The text is wrapped in std::string on purpose: any_cast needs the exact stored type, and a
    // bare literal would be stored as a const char pointer and make the cast below throw.
    Varnel::EventDispatcherExtension::PostEvent(poster, EventID::ShowToast,
                                                EventParams{std::string("Success Reward")});
    EXPECT_EQ(listener->lastSender, poster);
    ASSERT_TRUE(listener->lastParam.has_value());
    ASSERT_EQ(listener->lastParam->size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(listener->lastParam->at(0)), "Success Reward");

    Varnel::EventDispatcherExtension::PostEvent(poster, EventID::ShowToast, EventParams{});
    ASSERT_TRUE(listener->lastParam.has_value());
    // An empty list is still a value and must not be turned into none.
    EXPECT_TRUE(listener->lastParam->empty());

    Varnel::EventDispatcherExtension::PostEvent(poster, EventID::ShowToast);
    // Without the argument the listener gets none, which also replaces the empty list kept from
    // the post before.
    EXPECT_FALSE(listener->lastParam.has_value());
    world.ExpectNoErrors();
}

TEST_F(EventDispatcherTest, ANestedPostRunsToTheEndBeforeTheOuterGoesOn) {
    Probe* a = MakeProbe("a");
    Probe* b = MakeProbe("b");
    Probe* inner = MakeProbe("inner");
    EventDispatcher::RegisterListener(EventID::PauseGame, a->Listener());
    EventDispatcher::RegisterListener(EventID::PauseGame, b->Listener());
    EventDispatcher::RegisterListener(EventID::Slomotion, inner->Listener());
    int depth = 0;
    a->onCall = [&] {
        // Only the first call posts again; without the counter, a would post PauseGame from inside
        // itself without end.
        if (depth++ == 0) {
            EventDispatcher::PostEvent(EventID::Slomotion, a);
            EventDispatcher::PostEvent(EventID::PauseGame, a);
        }
    };
    // The outer post calls a, which posts to inner and then starts a second PauseGame. That one
    // runs a and b to its end, and only then does the outer post reach its own b.
    EXPECT_EQ(PostAndTakeCalls(EventID::PauseGame), (Calls{"a", "inner", "a", "b", "b"}));
    world.ExpectNoErrors();
}

} // namespace
