#pragma once

#include "engine/core/log.h"

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Kitforge::ExtensionMethods {

// The generator behind the random picks of lists and dictionaries. Main thread
// only; tests seed it to make a run repeatable.
std::mt19937& CollectionRandom();

class IListExtensions {
public:
    // In-place unbiased shuffle (Fisher-Yates from the end).
    template <typename T> static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n >= 2; --n) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            size_t j = pick(CollectionRandom());
            using std::swap;
            swap(list[j], list[n - 1]);
        }
    }

    // None (logged) for an empty list.
    template <typename T> static std::optional<T> RandomItem(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Debug::LogError("Cannot select a random item from an empty list");
            return std::nullopt;
        }
        return list[RandomIndex(list.size())];
    }

    // None (logged) for an empty list.
    template <typename T> static std::optional<T> RemoveRandom(std::vector<T>& list) {
        if (list.empty()) {
            engine::Debug::LogError("Cannot remove a random item from an empty list");
            return std::nullopt;
        }
        size_t index = RandomIndex(list.size());
        T item = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

    // Takes the item at oldIndex out and inserts it at newIndex, an index into
    // the shortened list. Both indices are checked first, so a bad newIndex
    // cannot lose the item: the list is left as it was and the call is logged.
    template <typename T> static bool Move(std::vector<T>& list, int oldIndex, int newIndex) {
        int count = static_cast<int>(list.size());
        if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex >= count) {
            engine::Debug::LogError("IListExtensions: Move(" + std::to_string(oldIndex) + ", " +
                                    std::to_string(newIndex) + ") on a list of " + std::to_string(count) +
                                    " items is out of range; list unchanged");
            return false;
        }
        T item = std::move(list[static_cast<size_t>(oldIndex)]);
        list.erase(list.begin() + oldIndex);
        list.insert(list.begin() + newIndex, std::move(item));
        return true;
    }

private:
    static size_t RandomIndex(size_t count) {
        std::uniform_int_distribution<size_t> pick(0, count - 1);
        return pick(CollectionRandom());
    }
};

} // namespace Kitforge::ExtensionMethods
