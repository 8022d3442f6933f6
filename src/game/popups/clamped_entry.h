#pragma once

#include "engine/core/log.h"

#include <string>
#include <vector>

namespace PopupData {

// The entry of an authored list at index, for lists that may be shorter than
// the screen expects: an index past the end gives the last entry (logged
// once per list and index), an empty list the default value.
template <class T> T ClampedEntry(const std::vector<T>& entries, int index, const std::string& listName) {
    if (entries.empty()) {
        engine::Debug::LogError("Popup: '" + listName + "' is empty; entry " + std::to_string(index) +
                                " taken as none");
        return T{};
    }
    const int last = static_cast<int>(entries.size()) - 1;
    if (index < 0 || index > last) {
        const int used = index < 0 ? 0 : last;
        engine::Debug::LogWarning("Popup: '" + listName + "' has no entry " + std::to_string(index) +
                                  "; entry " + std::to_string(used) + " used");
        return entries[static_cast<std::size_t>(used)];
    }
    return entries[static_cast<std::size_t>(index)];
}

} // namespace PopupData
