/*
 * Gives the local calendar time, taken from a replaceable source or, when none is set, from the
 * system clock. Now fetches the moment and FromTime breaks it into fields.
 */
#include "sdk/analytics/local_clock.h"

#include "engine/loop/player_loop.h"

#include "sdk/lifetime/sdk_state.h"

#include <fmt/format.h>

namespace VarnelSDK::Runtime::Analytics {

namespace {

// A function static is built on first use, so it is ready even if called during static
// initialisation.
std::function<std::time_t()>& Source() {
    static std::function<std::time_t()> source;
    return source;
}

} // namespace

std::string LocalDateTime::DateText() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

LocalDateTime LocalClock::Now() {
    const auto& source = Source();
    return FromTime(source ? source() : std::time(nullptr));
}

void LocalClock::SetSource(std::function<std::time_t()> source) {
    Source() = std::move(source);
}

// The C fields count years from 1900 and months and year days from 0: tm_year 125 with tm_mon 0
// becomes January 2025.
LocalDateTime LocalClock::FromTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    LocalDateTime now;
    now.year = local.tm_year + 1900;
    now.month = local.tm_mon + 1;
    now.day = local.tm_mday;
    now.hour = local.tm_hour;
    now.minute = local.tm_min;
    now.second = local.tm_sec;
    now.dayOfWeek = local.tm_wday;
    now.dayOfYear = local.tm_yday + 1;
    return now;
}

} // namespace VarnelSDK::Runtime::Analytics

void sdk_state::ResetLocalClock() {
    VarnelSDK::Runtime::Analytics::Source() = nullptr;
}
