/*
 * Keeps callbacks in the order they were added, under ids that count up from 1 and are not reused
 * after Remove or Clear.
 */
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners that can be added to and removed from while it runs.
template <typename... Args> class Notice {
public:
    using Listener = std::function<void(Args...)>;
    int Add(Listener listener) {
        listeners.emplace_back(++lastId, std::move(listener));
        return lastId;
    }
    Notice& operator+=(Listener listener) {
        Add(std::move(listener));
        return *this;
    }
    void Remove(int id) {
        std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
    }
    void Clear() { listeners.clear(); }
    bool Empty() const { return listeners.empty(); }
    // Runs over a copy, so listeners may change the list meanwhile: one added during the call
    // waits for the next Invoke, and one removed is still called this time.
    void Invoke(Args... args) const {
        const auto snapshot = listeners;
        for (const auto& [id, listener] : snapshot) {
            if (listener)
                listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners;
    int lastId = 0;
};

} // namespace engine
