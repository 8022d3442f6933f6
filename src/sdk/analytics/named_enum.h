#pragma once

#include <string_view>

// Enumerations whose member names are sent to analytics and attribution
// services. Each is written once as a list X(member, number); the macros expand
// it into the enumeration, MemberName (empty for a number that names no member)
// and TryParseMember. Inside a class pass `friend` as scope, so that argument
// lookup finds the functions for a nested enumeration; at namespace scope pass
// nothing.
#define RINGSTEP_ENUM_MEMBER(name, number) name = number,
#define RINGSTEP_ENUM_NAME_CASE(name, number)                                                                \
    case Enum::name:                                                                                         \
        return #name;
#define RINGSTEP_ENUM_PARSE_CASE(name, number)                                                               \
    if (text == #name) {                                                                                     \
        out = Enum::name;                                                                                    \
        return true;                                                                                         \
    }

#define RINGSTEP_NAMED_ENUM(scope, Type, LIST)                                                               \
    enum class Type { LIST(RINGSTEP_ENUM_MEMBER) };                                                          \
    scope constexpr std::string_view MemberName(Type value) {                                                \
        using Enum = Type;                                                                                   \
        switch (value) { LIST(RINGSTEP_ENUM_NAME_CASE) }                                                     \
        return {};                                                                                           \
    }                                                                                                        \
    scope constexpr bool TryParseMember(std::string_view text, Type& out) {                                  \
        using Enum = Type;                                                                                   \
        LIST(RINGSTEP_ENUM_PARSE_CASE)                                                                       \
        return false;                                                                                        \
    }
