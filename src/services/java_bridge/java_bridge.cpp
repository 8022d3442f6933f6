/*
 * Routes calls made by Java class and method name to registered C++ peers. A JavaClass looks its
 * peer up once in the shared class table, and objects returned by calls carry their own peer, so
 * the table is not needed after that lookup. Failures do not throw here: they are logged and come
 * back as an empty std::any or an empty JavaObject, which lets a chain of calls run on to its end.
 */
#include "services/java_bridge/java_bridge.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "services/lifetime/services_state.h"

#include <fmt/format.h>

#include <map>
#include <utility>

namespace services {

namespace {

// The transparent std::less<> lets find take a std::string_view without building a std::string.
std::map<std::string, std::shared_ptr<JavaPeer>, std::less<>>& Classes() {
    static std::map<std::string, std::shared_ptr<JavaPeer>, std::less<>> classes;
    return classes;
}

// Shared by object and static calls. An empty result can mean a void method or a refused call;
// only the log tells them apart.
std::any Invoke(JavaPeer* peer, const std::string& owner, const std::string& method, const JavaArgs& args) {
    if (peer == nullptr) {
        engine::Debug::LogError(fmt::format("JavaBridge: call of '{}' on a null object ({}); nothing done",
                                            method, owner.empty() ? "no class" : owner));
        return {};
    }
    std::optional<std::any> result = peer->Call(method, args);
    if (!result) {
        engine::Debug::LogError(
            fmt::format("JavaBridge: {} has no method '{}' taking {} argument(s); nothing done", owner,
                        method, args.size()));
        return {};
    }
    return std::move(*result);
}

// Anything but a JavaObject, including the empty result of a void or refused call, becomes an
// empty handle that tests false.
JavaObject AsObject(const std::any& value) {
    if (const JavaObject* object = std::any_cast<JavaObject>(&value))
        return *object;
    return JavaObject();
}

} // namespace

JavaObject::JavaObject(std::string className, std::shared_ptr<JavaPeer> peer)
    : name(std::move(className)), peer(std::move(peer)) {}

std::any JavaObject::Call(const std::string& method, JavaArgs args) const {
    return Invoke(peer.get(), name, method, args);
}

JavaObject JavaObject::CallObject(const std::string& method, JavaArgs args) const {
    return AsObject(Call(method, std::move(args)));
}

// The handle shares ownership of the peer, so it keeps working after the class is unregistered or
// replaced; a new handle is needed to see the change.
JavaClass::JavaClass(std::string_view className) : name(className) {
    auto& classes = Classes();
    if (const auto it = classes.find(className); it != classes.end())
        peer = it->second;
    else
        engine::Debug::LogError(fmt::format("JavaBridge: class {} not found", name));
}

std::any JavaClass::CallStatic(const std::string& method, JavaArgs args) const {
    return Invoke(peer.get(), name, method, args);
}

JavaObject JavaClass::CallStaticObject(const std::string& method, JavaArgs args) const {
    return AsObject(CallStatic(method, std::move(args)));
}

// Checks for a missing class itself, since Invoke covers methods only.
std::any JavaClass::GetStatic(const std::string& field) const {
    if (peer == nullptr) {
        engine::Debug::LogError(fmt::format("JavaBridge: field '{}' of a missing class {}", field, name));
        return {};
    }
    std::optional<std::any> value = peer->Get(field);
    if (!value) {
        engine::Debug::LogError(fmt::format("JavaBridge: {} has no static field '{}'", name, field));
        return {};
    }
    return std::move(*value);
}

JavaObject JavaClass::GetStaticObject(const std::string& field) const {
    return AsObject(GetStatic(field));
}

void JavaBridge::RegisterClass(std::string className, std::shared_ptr<JavaPeer> statics) {
    Classes()[std::move(className)] = std::move(statics);
}

// Erases through an iterator because std::map::erase takes no std::string_view key before C++23.
// An unknown name is ignored.
void JavaBridge::UnregisterClass(std::string_view className) {
    auto& classes = Classes();
    if (const auto it = classes.find(className); it != classes.end())
        classes.erase(it);
}

bool JavaBridge::HasClass(std::string_view className) {
    const auto& classes = Classes();
    return classes.find(className) != classes.end();
}

void JavaBridge::Reset() {
    Classes().clear();
}

} // namespace services

void services_state::ResetJavaBridge() {
    services::Classes().clear();
}
