#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Varnel::SaveData {

// The save encoding: byte i of the data is XORed with byte (i mod n) of the
// n-byte key (the device identifier's UTF-8 bytes). It is its own inverse.
// An empty key leaves the data as it is.
void ApplySaveEncoding(std::span<std::uint8_t> data, std::string_view key);
void ApplySaveEncoding(std::string& data, std::string_view key);

// A key's member name encoded and written as the unsigned decimal numbers of
// its bytes, joined without separator: the stem of its file name.
std::string EncodedKeyName(std::string_view name, std::string_view key);

} // namespace Varnel::SaveData
