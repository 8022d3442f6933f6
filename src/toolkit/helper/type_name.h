#pragma once

#include <string>
#include <typeinfo>

namespace Varnel::Helper {

// The unqualified name of a type as written in code ("SoundManager" for
// Varnel::Audio::SoundManager), for log lines that name a type.
std::string UnqualifiedTypeName(const std::type_info& type);

template <typename T> const std::string& TypeName() {
    static const std::string name = UnqualifiedTypeName(typeid(T));
    return name;
}

} // namespace Varnel::Helper
