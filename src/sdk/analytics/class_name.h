#pragma once

#include <string>
#include <typeinfo>

namespace VarnelSDK::Runtime::Singleton {

// A class's own name, without namespaces or template arguments
// ("VarnelSDK::Runtime::Analytics::SessionTracker" gives "SessionTracker").
std::string ShortClassName(const std::type_info& type);

template <class T> std::string ShortClassName() {
    return ShortClassName(typeid(T));
}

} // namespace VarnelSDK::Runtime::Singleton
