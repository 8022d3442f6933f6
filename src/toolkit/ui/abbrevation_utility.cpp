#include "toolkit/ui/abbrevation_utility.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Largest first: the first threshold not above the number picks the unit.
constexpr std::array<std::pair<std::int64_t, const char*>, 3> kAbbrevations{
    {{1000000000, "B"}, {1000000, "M"}, {1000, "K"}}};

struct MinutesSeconds {
    long long hours = 0;
    long long minutes = 0;
    long long seconds = 0;
};

std::string AbbreviateSize(std::int64_t size) {
    for (const auto& [threshold, suffix] : kAbbrevations)
        if (size >= threshold)
            return fmt::format("{}.{}{}", size / threshold, (size % threshold) / (threshold / 10), suffix);
    return std::to_string(size);
}

MinutesSeconds Split(float time) {
    MinutesSeconds parts;
    const double value = static_cast<double>(time);
    if (!std::isfinite(value))
        return parts;
    parts.hours = static_cast<long long>(std::floor(value / 3600.0));
    const double rest = value - static_cast<double>(parts.hours) * 3600.0;
    parts.minutes = static_cast<long long>(std::floor(rest / 60.0));
    parts.seconds = static_cast<long long>(std::floor(std::fmod(rest, 60.0)));
    return parts;
}

} // namespace

std::string AbbrevationUtility::AbbreviateNumber(int number) {
    // In 64 bits the size of the 32-bit minimum still fits.
    const std::int64_t value = number;
    if (value >= 0)
        return AbbreviateSize(value);
    std::string text = AbbreviateSize(-value);
    text.insert(text.begin(), '-');
    return text;
}

std::string AbbrevationUtility::AbbrevationTimeHMS(float time) {
    const MinutesSeconds parts = Split(time);
    return fmt::format("{:02}:{:02}:{:02}", parts.hours, parts.minutes, parts.seconds);
}

std::string AbbrevationUtility::AbbrevationTimeAuto(float time) {
    // One hour exactly already reads as "01:00:00": "00:00" would look like nothing left.
    if (time >= 3600.0f)
        return AbbrevationTimeHMS(time);
    const MinutesSeconds parts = Split(time);
    return fmt::format("{:02}:{:02}", parts.minutes, parts.seconds);
}

float AbbrevationUtility::RoundToFloatDecimal(float value, int decimalValue) {
    const int decimals = decimalValue > 0 ? decimalValue : 0;
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return std::nearbyint(value * scale) / scale;
}
