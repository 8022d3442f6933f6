/*
 * Keeps one process-wide table of type descriptions, keyed by type; declaring a type again
 * replaces its earlier description.
 */
#include "toolkit/general/field_registry.h"

#include <unordered_map>

namespace Varnel {

namespace {

// Built on first use, so static declarations in other source files can run in any order.
std::unordered_map<std::type_index, TypeDescription>& Types() {
    static std::unordered_map<std::type_index, TypeDescription> types;
    return types;
}

} // namespace

void FieldRegistry::Declare(TypeDescription description) {
    const std::type_index type = description.type;
    Types().insert_or_assign(type, std::move(description));
}

const TypeDescription* FieldRegistry::Find(std::type_index type) {
    const auto found = Types().find(type);
    return found != Types().end() ? &found->second : nullptr;
}

} // namespace Varnel
