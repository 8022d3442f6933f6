/*
 * Strengths of a haptic request, which VibrationManager maps to buzz lengths.
 */
#pragma once

#include <cstdint>

namespace Varnel {

enum class HapticType : std::int32_t {
    None = 0,
    Sort = 1,
    Medium = 2,
    Hard = 3,
};

} // namespace Varnel
