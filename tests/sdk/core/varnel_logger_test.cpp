/*
 * Checks the level and the exact text of the line written by each logger operation. A table pairs
 * a deferred call with the expected line, and the loop runs each call under its own log capture.
 * Plain Log adds nothing, the info, debug, warning and colour forms add the SDK prefix, and errors
 * get a red tag instead.
 */
#include "engine/core/log.h"

#include "sdk/core/varnel_logger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using VarnelSDK::Runtime::VarnelDebug::LogObjects;
using VarnelSDK::Runtime::VarnelDebug::LogType;
using VarnelSDK::Runtime::VarnelDebug::VarnelLogger;

TEST(VarnelLogger, WritesEachOperationsLineAtItsLevel) {
    struct Case {
        const char* name;
        std::function<void()> write;
        LogLevel level;
        std::string line;
    };
    // The calls are stored as lambdas so that nothing is logged while the table is built.
    const std::vector<Case> cases = {
        {"Log", [] { VarnelLogger::Log("plain"); }, LogLevel::Info, "plain"},
        {"Log warning level", [] { VarnelLogger::Log(LogType::Warning, "w"); }, LogLevel::Warning, "w"},
        {"Log exception level", [] { VarnelLogger::Log(LogType::Exception, "x"); }, LogLevel::Error, "x"},
        {"Log list",
         [] {
             // The parts are joined by one space and a null counts as empty text, so "a", null,
             // "c" gives two spaces between the letters.
             VarnelLogger::Log(LogObjects{"a", std::nullopt, "c"});
         },
         LogLevel::Info, "a  c"},
        {"LogColor", [] { VarnelLogger::LogColor(engine::Color::red(), "hue"); }, LogLevel::Info,
         "VARNEL SDK: hue"},
        {"LogColor by name, list",
         [] {
             // The colour leaves no trace in the expected text, whether it is given by name or by
             // value.
             VarnelLogger::LogColor("green", LogObjects{"x", "y"});
         },
         LogLevel::Info, "VARNEL SDK: x y"},
        {"LogInfo", [] { VarnelLogger::LogInfo("ready"); }, LogLevel::Info, "VARNEL SDK: ready"},
        {"LogInfo null object", [] { VarnelLogger::LogInfo(std::nullopt); }, LogLevel::Info, "VARNEL SDK: "},
        {"LogDebug", [] { VarnelLogger::LogDebug("dbg"); }, LogLevel::Info, "VARNEL SDK: dbg"},
        {"LogWarning", [] { VarnelLogger::LogWarning("careful"); }, LogLevel::Warning, "VARNEL SDK: careful"},
        {"LogWarning list",
         [] {
             VarnelLogger::LogWarning(LogObjects{"one", "two"});
         },
         LogLevel::Warning, "VARNEL SDK: one two"},
        {"LogError", [] { VarnelLogger::LogError("broke"); }, LogLevel::Error, "<color=red>broke</color>"},
        {"LogError list",
         [] {
             // The list is joined first and then wrapped, which gives one tag around the whole
             // line and not one for each part.
             VarnelLogger::LogError(LogObjects{"failed:", "why"});
         },
         LogLevel::Error, "<color=red>failed: why</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the call, and a new one for each row keeps earlier lines out of the
        // count.
        engine::LogCapture capture;
        c.write();
        const std::vector<engine::LogEntry> entries = capture.Entries();
        // Fatal, because the next lines read entries[0]. It also catches an operation that writes
        // its line twice.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, c.level);
        EXPECT_EQ(entries[0].message, c.line);
    }
}

} // namespace
