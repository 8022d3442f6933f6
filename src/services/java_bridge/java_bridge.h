#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Arguments and results of Java calls: a Java int is an int, a long an
// std::int64_t, a long[] a std::vector<std::int64_t>, a boolean a bool, a
// String a std::string, an object a JavaObject; a void call gives an empty
// std::any.
using JavaArgs = std::vector<std::any>;

// What answers for one Java class or object: a C++ object that handles calls
// by method name. nullopt means "no such method / field", which the bridge
// reports as the Java runtime would refuse it.
class JavaPeer {
public:
    virtual ~JavaPeer() = default;
    virtual std::optional<std::any> Call(const std::string& method, const JavaArgs& args) = 0;
    virtual std::optional<std::any> Get(const std::string& field) {
        (void)field;
        return std::nullopt;
    }
};

// A handle to a Java object; none when default-made or when a call gave no
// object. Copies share the object.
class JavaObject {
public:
    JavaObject() = default;
    JavaObject(std::string className, std::shared_ptr<JavaPeer> peer);

    explicit operator bool() const { return peer != nullptr; }
    const std::string& className() const { return name; }
    // Calls a method of the object. On none, or a method the object lacks,
    // logs an error and gives an empty result.
    std::any Call(const std::string& method, JavaArgs args = {}) const;
    JavaObject CallObject(const std::string& method, JavaArgs args = {}) const;
    JavaPeer* Peer() const { return peer.get(); }

private:
    std::string name;
    std::shared_ptr<JavaPeer> peer;
};

// A Java class looked up by its Java name ("android.os.VibrationEffect").
// An unregistered name gives a handle that tests false (logged), as a class
// the device does not have.
class JavaClass {
public:
    explicit JavaClass(std::string_view className);

    explicit operator bool() const { return peer != nullptr; }
    const std::string& className() const { return name; }
    std::any CallStatic(const std::string& method, JavaArgs args = {}) const;
    JavaObject CallStaticObject(const std::string& method, JavaArgs args = {}) const;
    std::any GetStatic(const std::string& field) const;
    JavaObject GetStaticObject(const std::string& field) const;

private:
    std::string name;
    std::shared_ptr<JavaPeer> peer;
};

// The classes the bridge knows. On the phone these would be the real Java
// classes reached through the activity; here stand-ins register C++ peers.
// Main thread only.
class JavaBridge {
public:
    // Replaces any class of the same name.
    static void RegisterClass(std::string className, std::shared_ptr<JavaPeer> statics);
    static void UnregisterClass(std::string_view className);
    static bool HasClass(std::string_view className);
    // Forgets every class (also done whenever the object world is reset).
    static void Reset();
};

// A value of type T from a Java result; nullopt when it holds something else.
template <class T> std::optional<T> JavaResult(const std::any& value) {
    if (const T* typed = std::any_cast<T>(&value))
        return *typed;
    return std::nullopt;
}

} // namespace services
