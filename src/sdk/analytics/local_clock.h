#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace VarnelSDK::Runtime::Analytics {

// The device's local date and time, as the session counters read it.
struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4; // Sunday 0 .. Saturday 6
    int dayOfYear = 1; // 1..366

    // "yyyy-MM-dd"
    std::string DateText() const;
};

class LocalClock {
public:
    static LocalDateTime Now();
    // Replaces the device clock (tests move the calendar); an empty function
    // restores it. Cleared on every world reset.
    static void SetSource(std::function<std::time_t()> source);
    // The local calendar time of a moment.
    static LocalDateTime FromTime(std::time_t moment);
};

} // namespace VarnelSDK::Runtime::Analytics
