#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A list of listeners invoked in the order they were added (a button's
// onClick, a slider's onValueChanged). Invoke walks a snapshot, so a listener
// may add or remove listeners; one removed during an invoke is not called by
// it afterwards, one added is called from the next invoke on. A stored
// listener should capture a Ref, not a raw pointer to an object.
template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = ++lastId;
        entries.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(int id) {
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
            entries.end());
    }
    void RemoveAllListeners() { entries.clear(); }
    int listenerCount() const { return static_cast<int>(entries.size()); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = entries;
        for (const Entry& entry : snapshot) {
            const bool isStillListed =
                std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == entry.id; });
            if (isStillListed && *entry.listener) {
                (*entry.listener)(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> entries;
    int lastId = 0;
};

} // namespace engine
