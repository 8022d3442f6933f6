#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

// Where every live Object is listed, so that weak handles can test liveness
// without touching freed memory. Slots are reused; a serial number that never
// repeats tells a reused slot from the one a handle was made for.
class ObjectRegistry {
public:
    struct Slot {
        Object* object = nullptr;
        std::uint64_t serial = 0;
    };

    static Object* Lookup(std::uint32_t index, std::uint64_t serial) {
        const Slot* slots = Data();
        if (index >= Size() || slots[index].serial != serial)
            return nullptr;
        return slots[index].object;
    }

    // Called by Object's constructor and destructor only.
    static void Register(Object* object, std::uint32_t& index, std::uint64_t& serial);
    static void Unregister(std::uint32_t index);
    static std::uint32_t LiveCount();

private:
    static const Slot* Data();
    static std::uint32_t Size();
};

// A weak handle to an engine object (a GameObject or a component). It tests
// false, and Get() gives nullptr, once the target has been destroyed; it never
// dangles. Keep a Ref, never a raw pointer, across frames and co_awaits.
// Main thread only.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    // Upcast from a handle of a derived type.
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other)
        : index(other.RawIndex()), serial(other.RawSerial()) {}

    Ref& operator=(T* target) {
        index = 0;
        serial = 0;
        Assign(target);
        return *this;
    }

    // The target, or nullptr once it is destroyed (or when never set).
    T* Get() const {
        if (serial == 0)
            return nullptr;
        return static_cast<T*>(ObjectRegistry::Lookup(index, serial));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Same target identity, whether or not it is still alive.
    template <class U> bool operator==(const Ref<U>& other) const {
        return serial == other.RawSerial() && (serial == 0 || index == other.RawIndex());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // True when the target is alive but Object::Destroy has been called on it
    // (it goes at the end of the frame).
    bool IsDestroyScheduled() const;

    // Once set to a target, even if that target is gone now.
    bool WasSet() const { return serial != 0; }
    void Reset() {
        index = 0;
        serial = 0;
    }

    std::uint32_t RawIndex() const { return index; }
    std::uint64_t RawSerial() const { return serial; }

private:
    void Assign(T* target);

    std::uint32_t index = 0;
    std::uint64_t serial = 0; // 0: empty
};

// A handle of a derived type from one of a base type; empty when the target
// is gone or is not a U.
template <class U, class T> Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

} // namespace engine
