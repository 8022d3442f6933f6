/*
 * Captures the Info log around a handful of adapter calls and compares the messages as whole
 * strings. The colour tags and line breaks are part of what is compared, so changing the adapter's
 * wording or markup fails here.
 */
#include "engine/core/log.h"

#include "sdk/analytics/dummy_tracking_adapter.h"

#include <gtest/gtest.h>

namespace {

using VarnelSDK::Runtime::Analytics::DummyTrackingAdapter;
using VarnelSDK::Runtime::Analytics::ParameterList;
using VarnelSDK::Runtime::Analytics::ParameterMap;

TEST(DummyTrackingAdapter, WritesOneConsoleLinePerCallWithEachParameterOnItsOwnLine) {
    engine::LogCapture log;
    DummyTrackingAdapter adapter;
    adapter.Init(nullptr);
    adapter.LogEvent("open");
    adapter.LogEvent("map", ParameterMap{{"level", 3}, {"none", nullptr}});
    adapter.LogEvent("pairs", ParameterList{{"ok", true}});
    // This call adds no Info line: five calls are made and four messages are expected.
    adapter.SetUserProperty("session", "1");

    // A null parameter prints as nothing after its colon, and true prints as True.
    EXPECT_EQ(
        log.Messages(engine::LogLevel::Info),
        (std::vector<std::string>{
            "<color=#00FFAA>DummyTrackingAdapter Init</color>",
            "DummyTrackingAdapter LogEvent: <color=#FF00FF>open</color>",
            "DummyTrackingAdapter LogEvent: <color=#FF00FF>map</color>\n<color=#00FF00>level : 3</color>\n"
            "<color=#00FF00>none : </color>",
            "DummyTrackingAdapter LogEvent: <color=#FF00FF>pairs</color>\n<color=#00FF00>ok : True</color>",
        }));
}

} // namespace
