#pragma once

#include "engine/objects/ref.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Collider;

// Turns the overlapping trigger pairs of each step into enter and exit calls.
class TriggerContacts {
public:
    using Pair = std::pair<Collider*, Collider*>;

    // overlapping: the qualifying pairs that overlap after this step (a pair
    // may be listed twice, in either order). isSimulated tells whether a
    // collider still takes part: a pair that ended because a collider left
    // is dropped without an exit. The calls run after the bookkeeping, so
    // handlers may destroy, deactivate or cast rays freely.
    void Update(const std::vector<Pair>& overlapping,
                const std::function<bool(const Collider*)>& isSimulated);
    void Clear() { current.clear(); }
    bool empty() const { return current.empty(); }

private:
    struct Contact {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    using Key = std::pair<int, int>; // instance ids, smaller first

    std::map<Key, Contact> current;
};

} // namespace engine
