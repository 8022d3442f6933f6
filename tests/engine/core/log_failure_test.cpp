/*
 * Checks that a failure which keeps repeating is logged once for its cause and after that only
 * counted. The counts are shared by the whole process, so both tests clear them with
 * ForgetFailures first. The second test shows the same rule at work in PlayerPrefs when its file
 * cannot be written.
 */
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/player_prefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace {

TEST(LogFailure, ACauseLogsOnceThenItsCountWhenItWorksOrTheRunEnds) {
    engine::logging::ForgetFailures();
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        engine::Debug::LogFailure("disk", "Save: cannot write 'a'");
    }
    engine::Debug::LogFailure("network", "Net: cannot reach the server");
    engine::Debug::LogFailure("network", "Net: cannot reach the server");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot write 'a'"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot reach"), 1);

    // Recovery reports all 5 failures, the logged first one included, and clears the count, so the
    // next failure is logged in full.
    engine::Debug::Recovered("disk");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "disk: works again after 5 failure(s)"), 1);
    engine::Debug::LogFailure("disk", "Save: cannot write 'a'");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot write 'a'"), 2) << "a new failure after recovery";

    // The network failed twice and one was logged, which leaves 1 to report.
    engine::logging::ReportRepeatedFailures();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "network: failed 1 more time(s) after the first"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "disk: failed"), 0) << "it failed only once since recovery";
    engine::Debug::Recovered("network");
    EXPECT_FALSE(log.Contains("network: works again")) << "the report forgot the cause";
}

TEST(LogFailure, PrefsThatCannotBeWrittenLogOneLineForManyChanges) {
    engine::logging::ForgetFailures();
    TempFolder temp;
    std::ofstream(temp.path / "file") << "x";
    const std::string before = engine::Application::persistentDataPath();
    // The path runs through a regular file, so the data folder cannot be created and no write
    // succeeds.
    engine::Application::SetPersistentDataPath((temp.path / "file" / "data").string());
    engine::PlayerPrefs::Reload();
    engine::LogCapture log;
    for (int i = 0; i < 20; ++i) {
        engine::PlayerPrefs::SetInt("key" + std::to_string(i), i);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlayerPrefs: cannot write"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("key19"), 19) << "the change is kept for this run";
    engine::Application::SetPersistentDataPath(before);
    engine::PlayerPrefs::Reload();
    engine::logging::ForgetFailures();
}

} // namespace
