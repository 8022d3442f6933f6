#pragma once

#include <concepts>
#include <string_view>

namespace Varnel::SaveData {

// One stored key: its number in the key list and its member name, which forms
// the file name. The name is part of the stored format: renaming a key orphans
// its file.
struct SaveKeyInfo {
    int number = 0;
    std::string_view name;

    friend bool operator==(const SaveKeyInfo&, const SaveKeyInfo&) = default;
};

// A key type of the save engine: one for which SaveKeyOf(key), found by
// argument-dependent lookup, describes the key. The game's key enumeration
// provides it beside its key table.
template <typename K>
concept SaveKey = requires(K key) {
    { SaveKeyOf(key) } -> std::convertible_to<SaveKeyInfo>;
};

} // namespace Varnel::SaveData
