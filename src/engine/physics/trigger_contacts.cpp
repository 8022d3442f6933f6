/*
 * Compares the trigger pairs of this step with those of the last one and tells the behaviours on
 * both sides which contacts began or ended. Colliders, objects and behaviours are held by weak
 * references throughout, because any callback may destroy what later calls would use.
 */
#include "engine/physics/trigger_contacts.h"

#include "engine/loop/player_loop.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <string>

namespace engine {

namespace {

// Every Behaviour of self's object and of its body's object hears about other.
void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool isEnter) {
    Collider* collider = self.Get();
    if (collider == nullptr || !other)
        return;
    std::vector<Ref<GameObject>> receivers{Ref<GameObject>(collider->gameObject())};
    // A body on the collider's own object is not added again, so its behaviours hear of the
    // contact once.
    if (Rigidbody* body = collider->attachedRigidbody(); body && body->gameObject() != collider->gameObject())
        receivers.emplace_back(body->gameObject());

    const char* callback = isEnter ? "OnTriggerEnter" : "OnTriggerExit";
    for (const Ref<GameObject>& receiver : receivers) {
        GameObject* go = receiver.Get();
        if (go == nullptr || !go->activeInHierarchy())
            continue;
        const std::string what = "'" + go->name + "' " + callback;
        // The list is taken before the first call, and each entry is looked up again just before
        // its own, as is the other collider.
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* b : go->GetComponents<Behaviour>())
            behaviours.emplace_back(b);
        for (const Ref<Behaviour>& ref : behaviours) {
            Behaviour* b = ref.Get();
            Collider* o = other.Get();
            if (b == nullptr || o == nullptr)
                continue;
            CallGuarded("Physics", what, [&] {
                if (isEnter)
                    b->OnTriggerEnter(o);
                else
                    b->OnTriggerExit(o);
            });
        }
    }
}

} // namespace

void TriggerContacts::Update(const std::vector<Pair>& overlapping,
                             const std::function<bool(const Collider*)>& isSimulated) {
    std::map<Key, Contact> next;
    for (const Pair& pair : overlapping) {
        Collider* a = pair.first;
        Collider* b = pair.second;
        // The lower ID goes first, so a pair found from both sides, say 12 with 7 and 7 with 12,
        // gives the same key and is kept once.
        if (a->GetInstanceID() > b->GetInstanceID())
            std::swap(a, b);
        next.try_emplace(Key{a->GetInstanceID(), b->GetInstanceID()},
                         Contact{Ref<Collider>(a), Ref<Collider>(b)});
    }

    std::vector<Contact> enters;
    for (const auto& [key, contact] : next)
        if (!current.contains(key))
            enters.push_back(contact);
    std::vector<Contact> exits;
    for (const auto& [key, contact] : current) {
        if (next.contains(key))
            continue;
        const Collider* a = contact.a.Get();
        const Collider* b = contact.b.Get();
        // A pair with a destroyed or no longer simulated collider is dropped without an exit call.
        // If the collider comes back and still overlaps, that counts as a new enter.
        if (a != nullptr && b != nullptr && isSimulated(a) && isSimulated(b))
            exits.push_back(contact);
    }
    // Stored before any callback runs, so a change a callback makes to the contacts is not
    // overwritten afterwards.
    current = std::move(next);

    // All enters go out before the exits, and both sides of a pair are told, the lower ID first.
    for (const Contact& c : enters) {
        Deliver(c.a, c.b, true);
        Deliver(c.b, c.a, true);
    }
    for (const Contact& c : exits) {
        Deliver(c.a, c.b, false);
        Deliver(c.b, c.a, false);
    }
}

} // namespace engine
