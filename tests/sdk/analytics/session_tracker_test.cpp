/*
 * Plays launches of the game on chosen dates and checks what the session tracker stores and
 * reports. Each launch gets a new World, while the preferences in the data folder carry over from
 * one to the next. The clock is replaced by a fixed time, so results do not depend on the day the
 * tests run. Data folder, clock and recorder have to be in place before the tracker component is
 * created, because it reads and reports through them.
 */
#include "engine/core/platform.h"
#include "engine/core/player_prefs.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "sdk/analytics/local_clock.h"
#include "sdk/analytics/recording_adapter.h"
#include "sdk/analytics/session_tracker.h"
#include "sdk/analytics/tracking_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>

namespace {

using namespace VarnelSDK::Runtime::Analytics;

// Local noon of a calendar day, so zone offsets cannot move the date.
std::time_t LocalNoon(int year, int month, int day, int hour = 12) {
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 24 December 2026 is stored as 126, 11, 24.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // A negative value lets mktime work out whether daylight saving applies. With 0, a summer time
    // could come out an hour off.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// One launch of the game on a kept data folder: what the session tracker
// stored and reported.
struct Launch {
    int sessionCount = 0;
    std::vector<std::string> calls;
};

Launch RunLaunch(const std::filesystem::path& dataFolder, std::time_t now, int frames = 5) {
    engine::testing::World world;
    engine::Application::SetPersistentDataPath(dataFolder.string());
    // Loads the values kept in the folder just set, so this launch sees what the previous one
    // stored.
    engine::PlayerPrefs::Reload();
    LocalClock::SetSource([now] { return now; });
    // The pointer is shared with the tracking manager, so the recorded calls can still be read
    // here after the frames have run.
    auto recorder = std::make_shared<analytics_test::RecordingAdapter<1>>();
    TrackingManager::AddAnalyticAdapter(recorder);

    engine::GameObject::Create("Services")->AddComponent<SessionTracker>();
    world.Step(frames);

    Launch launch;
    launch.sessionCount = engine::PlayerPrefs::GetInt(SessionTracker::SessionCountKey);
    for (const analytics_test::Received& r : recorder->calls) {
        std::string line = r.call;
        for (const auto& [name, text] : r.parameters) {
            // Appends the parameters to the call, giving for example list:user_behaviour
            // app_open_hour=9.
            line += " " + name + "=" + text;
        }
        launch.calls.push_back(line);
    }
    world.ExpectNoErrors();
    engine::PlayerPrefs::Reload();
    return launch;
}

TEST(SessionTracker, CountsOneSessionPerLaunchAndStartsAgainOnANewDay) {
    // The random suffix gives the test its own folder, since counts left by another run would
    // change the first launch.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("ringstep-sessions-" + std::to_string(std::random_device{}()));
    struct Case {
        std::time_t now;
        const char* session;
        const char* activeDay;
    };
    const std::time_t firstDay = LocalNoon(2026, 12, 24, 9);
    // The second launch is on the same day, so the session rises to 2; a new day puts it back to
    // 1. The active day counts calendar days since the first open, not days played: from 24
    // December to 4 January is 7 + 4 = 11, although that is only the third day with a launch.
    const std::vector<Case> launches = {
        {firstDay, "1", "0"},
        {LocalNoon(2026, 12, 24, 21), "2", "0"},
        {LocalNoon(2026, 12, 25), "1", "1"},
        {LocalNoon(2027, 1, 4), "1", "11"},
    };
    for (const Case& c : launches) {
        const LocalDateTime date = LocalClock::FromTime(c.now);
        SCOPED_TRACE(date.DateText() + " " + std::to_string(date.hour) + "h");
        const Launch launch = RunLaunch(folder, c.now);
        EXPECT_EQ(std::to_string(launch.sessionCount), c.session);
        const std::string weekDay = std::to_string(date.dayOfWeek);
        // Compares the whole list, so the order of the reports matters and an extra call fails
        // too.
        EXPECT_EQ(launch.calls,
                  (std::vector<std::string>{
                      std::string("property:session_in_day=") + c.session, "property:week_day=" + weekDay,
                      std::string("property:session=") + c.session,
                      std::string("property:active_day=") + c.activeDay,
                      "list:user_behaviour app_open_hour=" + std::to_string(date.hour)}));
    }
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(SessionTracker, SessionCountAtItsLargestStaysThere) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("ringstep-sessions-" + std::to_string(std::random_device{}()));
    const std::time_t now = LocalNoon(2026, 12, 24);
    {
        // This World only prepares the stored values, and its block ends it before RunLaunch
        // creates another.
        engine::testing::World world;
        engine::Application::SetPersistentDataPath(folder.string());
        engine::PlayerPrefs::Reload();
        // The stored date must be the launch's own day. With another date the count would start
        // again at 1 and never reach the limit.
        engine::PlayerPrefs::SetString(SessionTracker::LastSessionDateKey,
                                       LocalClock::FromTime(now).DateText());
        engine::PlayerPrefs::SetInt(SessionTracker::SessionCountKey, std::numeric_limits<int>::max());
        engine::PlayerPrefs::Save();
    }
    // One more session would overflow the int, so the count has to stay at its largest value.
    EXPECT_EQ(RunLaunch(folder, now).sessionCount, std::numeric_limits<int>::max());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(SessionTracker, KeepsTheFirstOpenDateAndTheLastSessionDate) {
    engine::testing::World world;
    LocalClock::SetSource([] { return LocalNoon(2026, 3, 1); });
    engine::GameObject::Create("Services")->AddComponent<SessionTracker>();
    world.Step();
    // Moves the clock on two days before the duplicate is created, so any write by it would show
    // as 2026-03-03 or as a changed count.
    LocalClock::SetSource([] { return LocalNoon(2026, 3, 3); });
    engine::GameObject::Create("Again")->AddComponent<SessionTracker>(); // a duplicate: destroys itself
    world.Step(2);
    EXPECT_EQ(engine::PlayerPrefs::GetString(SessionTracker::FirstOpenDateKey), "2026-03-01");
    EXPECT_EQ(engine::PlayerPrefs::GetString(SessionTracker::LastSessionDateKey), "2026-03-01");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SessionTracker::SessionCountKey), 1);
    // Follows the current clock rather than the stored session date: 1 to 3 March is 2 days.
    EXPECT_EQ(TrackingManager::ActiveDays(), 2);
    world.ExpectNoErrors();
}

} // namespace
