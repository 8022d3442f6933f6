#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace services {

// An event of a simulated SDK: handlers are called in the order added, over a
// snapshot, so a handler may add or remove handlers while it runs.
template <class... Args> class SdkEvent {
public:
    int Add(std::function<void(Args...)> handler) {
        handlers.push_back({nextId, std::move(handler)});
        return nextId++;
    }
    void Remove(int id) {
        std::erase_if(handlers, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers.clear(); }
    bool empty() const { return handlers.empty(); }
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = handlers;
        for (const Entry& entry : snapshot) {
            if (entry.handler) {
                entry.handler(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        std::function<void(Args...)> handler;
    };
    std::vector<Entry> handlers;
    int nextId = 1;
};

} // namespace services
