#pragma once

#include <compare>
#include <cstdint>

namespace Varnel {

// A calendar moment held as ticks: 100 ns units since 0001-01-01 00:00:00 of
// the proleptic Gregorian calendar. Saves keep date-times in this form, so the
// tick count is the whole value; whether it means UTC or local time is the
// caller's convention.
struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    // Ticks of 1970-01-01 00:00:00, where system clocks count from.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t Ticks = 0;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : Ticks(ticks) {}

    // The system clock, in UTC.
    static DateTime UtcNow();
    // The system clock in the device's current time zone.
    static DateTime Now();

    // Midnight of the same day.
    constexpr DateTime Date() const { return DateTime(Ticks - Ticks % TicksPerDay); }

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

} // namespace Varnel
