/*
 * XORs bytes in place with a repeating key, and spells encoded names as digits for file names.
 */
#include "toolkit/save/save_encoding.h"

namespace Varnel::SaveData {

void ApplySaveEncoding(std::span<std::uint8_t> data, std::string_view key) {
    if (key.empty()) {
        return;
    }
    const size_t n = key.size();
    for (size_t i = 0; i < data.size(); ++i) {
        // With a 3-byte key, byte 4 uses key byte 1.
        data[i] ^= static_cast<std::uint8_t>(key[i % n]);
    }
}

void ApplySaveEncoding(std::string& data, std::string_view key) {
    ApplySaveEncoding(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(data.data()), data.size()),
                      key);
}

std::string EncodedKeyName(std::string_view name, std::string_view key) {
    std::string bytes(name);
    ApplySaveEncoding(bytes, key);
    std::string digits;
    digits.reserve(bytes.size() * 3);
    for (char c : bytes) {
        // Numbers are not padded: bytes 7, 65 and bytes 76, 5 both give "765", so different names
        // can share a stem.
        digits += std::to_string(static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    }
    return digits;
}

} // namespace Varnel::SaveData
