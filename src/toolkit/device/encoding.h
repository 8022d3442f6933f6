#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel {

// Text as UTF-16 little-endian bytes, the layout other tools of the game
// exchange. Strings here are UTF-8.
class Encoding {
public:
    // Two bytes per UTF-16 code unit, low byte first ("A" gives 0x41 0x00).
    // Bytes that are not valid UTF-8 become U+FFFD.
    static std::vector<std::uint8_t> GetBytes(std::string_view s);
    // The reverse. An odd byte count logs an error and gives an empty string;
    // an unpaired surrogate becomes U+FFFD.
    static std::string GetString(const std::vector<std::uint8_t>& bytes);
};

} // namespace Varnel
