#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Varnel {

// One field a type declares for reflection: its name, its type's name, and
// how to copy it from one object of the declaring type to another.
struct FieldInfo {
    std::string Name;
    std::string FieldType;
    std::type_index DeclaringType = typeid(void);
    std::function<void(const void* from, void* to)> copy;
};

// A member as GetMembers lists it: its name and the type that declares it.
struct MemberInfo {
    std::string Name;
    std::type_index DeclaringType = typeid(void);
};

// What a type declares for reflection: its name, its base (when the base is
// declared too) and its own fields in declaration order.
struct TypeDescription {
    std::string Name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> baseType;
    std::vector<FieldInfo> fields;
};

// The types that declare their fields, so that reflection-based copies work
// over them. A type declares once, at start-up, with a static
// FieldRegistry::Declaration in its own source file:
//     const Varnel::FieldRegistry::Declaration<LineController> kFields(
//         "LineController", {Varnel::FieldRegistry::Field("rotationCorrect",
//         &LineController::rotationCorrect)});
// A base must be declared too for its fields to count, and must be the
// type's first base (the copies address the fields from the object's start).
// Read-only after start-up; main thread.
class FieldRegistry {
public:
    template <class T, class M>
    static FieldInfo Field(std::string name, M T::*member, std::string fieldType = {}) {
        return FieldInfo{std::move(name), fieldType.empty() ? typeid(M).name() : std::move(fieldType),
                         typeid(T), [member](const void* from, void* to) {
                             static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member;
                         }};
    }

    static void Declare(TypeDescription description);
    // None for a type that declared nothing.
    static const TypeDescription* Find(std::type_index type);

    template <class T, class Base = void> struct Declaration {
        Declaration(std::string name, std::vector<FieldInfo> fields) {
            TypeDescription description{std::move(name), typeid(T), std::nullopt, std::move(fields)};
            if constexpr (!std::is_void_v<Base>) {
                static_assert(std::is_base_of_v<Base, T>);
                description.baseType = std::type_index(typeid(Base));
            }
            Declare(std::move(description));
        }
    };
};

} // namespace Varnel
