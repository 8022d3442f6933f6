/*
 * Answers a component's questions about its object from the owner; with none, the string getters
 * return a shared constant, so no reference to a temporary escapes.
 */
#include "engine/objects/component.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

namespace engine {

namespace {
const std::string kEmpty;
}

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

const std::string& Component::tag() const {
    return owner ? owner->tag : kEmpty;
}

const std::string& Component::name() const {
    return owner ? owner->name : kEmpty;
}

bool Component::CompareTag(const std::string& otherTag) const {
    return owner && owner->tag == otherTag;
}

} // namespace engine
