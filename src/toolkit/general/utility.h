#pragma once

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/objects/game_object.h"
#include "engine/routines/routine.h"

#include "toolkit/general/date_time.h"
#include "toolkit/general/field_registry.h"
#include "toolkit/helper/list_extensions.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class Mesh;
class RectTransform;
} // namespace engine

namespace Varnel {

// A variable captured together with its name: the one-property record that
// GetParameterNameFast reads. Write it as VARNEL_NAMED(score).
template <class T> struct NamedValue {
    std::string_view name;
    const T& value;
};
#define VARNEL_NAMED(variable)                                                                               \
    ::Varnel::NamedValue<decltype(variable)> {                                                               \
#variable, variable                                                                                  \
    }

// Static helpers shared across the game: clock reads and time text, colour
// text, version number, device identifier, save folder, connectivity, the
// installed-app check, rounding and angles, array and collection helpers, a
// cube mesh, a spreadsheet download and uniform random picks. Random picks use
// the generator shared with the collection extensions, so seeding that one
// makes them repeatable. Main thread only.
class Utility {
public:
    // Caches; a world reset clears them (values below 0, or empty, mean not yet read).
    static inline int sVersionNumber = -1;
    static inline std::string sDeviceUDID;
    static inline std::string sSavePath;
    static inline bool sLastInternetState = true;
    static inline float sLastInternetCheckTime = -999.0f;

    // "hh:mm:ss" of time rounded up to whole seconds.
    static std::string TimeFormat(float time);
    // Now, in UTC; its date at midnight.
    static DateTime GetCurrentTime();
    static DateTime GetCurrentDate();
    // Time from 0001-01-01 to now (UTC).
    static double GetCurrentTimeMillisecond();
    static double GetCurrentTimeSecond();
    // A routine for host->StartCoroutine: waits time seconds of game time,
    // then runs callback (when given).
    static engine::Routine CRDelayFunction(float time, std::function<void()> callback = {});

    // "RRGGBB", "RGB" or with alpha, one leading '#' allowed; anything else
    // gives transparent black.
    static engine::Color HexToColor(std::string_view hexCode);
    // Six upper-case hex digits, no '#'.
    static std::string ColorToHex(engine::Color color);
    static float Lerp(float value1, float value2, float amount) {
        return (value2 - value1) * amount + value1;
    }
    // value rounded to fractNum decimals, halves to even.
    static float NormalizeFloat(float value, int fractNum);
    // The version text's parts as decimal digits of one number ("1.2.3"
    // gives 123); a part that is not a number counts as 0, with a warning.
    static int GetVersionNumber();

    static const std::string& GetUDID();
    // The persistent data folder with a trailing "/".
    static const std::string& GetSavePath();
    // The file name at the end of a URL's path, query removed; none when the
    // URL is none or its path has no "/".
    static std::optional<std::string> GetUrlFilename(const std::optional<std::string>& url);
    // Reachable through a local network or a carrier network.
    static bool IsInternetAvailable();
    static bool HasInternet();
    // HasInternet, asked at most once per 3 seconds of unscaled time; in
    // between the last answer is given again.
    static bool DelayHasInternet();
    static bool IsAndroid() { return true; }
    static bool IsIOS() { return false; }
    // Whether another app can be launched: asks the package manager of the
    // current activity, through the Java bridge, for the app's launch intent,
    // logging each step. A failing call counts as not installed.
    static bool IsAppInstalled(const std::string& bundleID);
    // The first IPv4 address of this machine's host name, or "".
    static std::string GetLocalIPAddress();

    // Where GetGoogleSheetCSVData sends its request ("https://host" or
    // "http://127.0.0.1:port"); empty until set.
    static void SetSpreadsheetServiceAddress(std::string address);
    // Blocks until the sheet's CSV export has arrived (10 s for the whole download, 16 MB
    // cap). The body on status 200; "" on any other status; "" with an error
    // line on failure. The ids are escaped, so they cannot change the request.
    static std::string GetGoogleSheetCSVData(const std::string& fileId, const std::string& sheetId);

    // None for none or empty text; otherwise the text without carriage returns.
    static std::optional<std::string> CorrectString(const std::optional<std::string>& input);
    // The captured variable's name.
    template <class T> static std::string GetParameterNameFast(const NamedValue<T>* item) {
        return item ? std::string(item->name) : std::string();
    }
    // The name from a record's text form "{ name = value }"; "" for none.
    static std::string GetParameterNameSlow(const std::optional<std::string>& item);

    // Degrees between the vectors, negative when vec1 x vec2 points down.
    static float AngleInDeg(engine::Vector3 vec1, engine::Vector3 vec2);
    // The same about the axis n.
    static float SignedAngleBetween(engine::Vector3 a, engine::Vector3 b, engine::Vector3 n);
    // The screen point of worldPos; a point behind the camera is first moved
    // just in front of it along the camera's forward axis.
    static engine::Vector2 WorldToScreenPointProjected(const engine::Camera& camera,
                                                       engine::Vector3 worldPos);
    // True for an object that belongs to no loaded scene with roots (a template).
    static bool IsTemplateObject(const engine::GameObject& obj);
    // Anchors, anchored position and size delta.
    static void CopyRectTransform(const engine::RectTransform& from, engine::RectTransform& to);
    // The component of T on destination (added when it has none), given every
    // field that T and its bases declare (see FieldRegistry) from original.
    // A T that declared nothing is logged and copies nothing.
    template <class T> static T* CopyComponent(const T& original, engine::GameObject& destination) {
        T* copy = destination.GetComponent<T>();
        if (copy == nullptr) {
            copy = destination.AddComponent<T>();
        }
        if (copy != nullptr && copy != &original) {
            CopyDeclaredFields(typeid(T), &original, copy);
        }
        return copy;
    }
    // A cube of that size about the origin: 24 vertices, four per face
    // (bottom, left, front, back, right, top), each with its face's normal.
    static std::shared_ptr<engine::Mesh> CreateCube(engine::Vector3 size, bool save = false);

    // A new array: o, then arrayA.
    template <class T> static std::vector<T> AddElementToArray(const std::vector<T>& arrayA, T o) {
        std::vector<T> result;
        result.reserve(arrayA.size() + 1);
        result.push_back(std::move(o));
        result.insert(result.end(), arrayA.begin(), arrayA.end());
        return result;
    }
    // Removes the element at index; an index outside the array logs an error
    // and changes nothing.
    template <class T> static void RemoveAtArray(std::vector<T>& arr, int index) {
        if (index < 0 || static_cast<size_t>(index) >= arr.size()) {
            ReportIndex("RemoveAtArray", "index", index, arr.size());
            return;
        }
        arr.erase(arr.begin() + index);
    }
    // A new array of length elements: input's first ones, then defaultValue.
    // A negative length logs an error and gives an empty array.
    template <class T>
    static std::vector<T> ResizeArray(const std::vector<T>& input, int length, T defaultValue) {
        if (length < 0) {
            ReportIndex("ResizeArray", "length", length, input.size());
            return {};
        }
        std::vector<T> result(static_cast<size_t>(length), defaultValue);
        std::copy_n(input.begin(), std::min(input.size(), result.size()), result.begin());
        return result;
    }
    // Same length and equal element by element; false when either is none.
    template <class T> static bool CompareArray(const std::vector<T>* arrayA, const std::vector<T>* arrayB) {
        return arrayA != nullptr && arrayB != nullptr && *arrayA == *arrayB;
    }
    // Adds every element of source to the end of target. A missing target or
    // source logs an error naming it and adds nothing.
    template <class Target, class Source> static void AddRange(Target* target, const Source* source) {
        if (target == nullptr || source == nullptr) {
            engine::Debug::LogError(std::string("Utility: AddRange without ") +
                                    (target ? "source" : "target") + "; nothing added");
            return;
        }
        for (const auto& item : *source) {
            target->insert(target->end(), item);
        }
    }
    template <class Map, class Key, class Value>
    static Value GetValueOrDefault(const Map& dictionary, const Key& key, Value defaultValue) {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? defaultValue : Value(it->second);
    }
    // An element drawn uniformly, in the collection's own order; the element
    // type's default for none or an empty collection, without a draw.
    template <class Collection> static auto GetRandom(const Collection* collection) {
        using Element = std::remove_cvref_t<decltype(*std::begin(*collection))>;
        if (collection == nullptr) {
            return Element{};
        }
        const size_t count =
            static_cast<size_t>(std::distance(std::begin(*collection), std::end(*collection)));
        if (count == 0) {
            return Element{};
        }
        std::uniform_int_distribution<size_t> pick(0, count - 1);
        auto it = std::begin(*collection);
        std::advance(it, static_cast<std::ptrdiff_t>(pick(Kitforge::ExtensionMethods::CollectionRandom())));
        return Element(*it);
    }
    template <class Collection> static auto GetRandom(const Collection& collection) {
        return GetRandom(&collection);
    }
    // From the end, each element swaps with one drawn strictly below it, so
    // with two or more elements none stays in place.
    template <class T> static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n > 1;) {
            --n;
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            using std::swap;
            swap(list[pick(Kitforge::ExtensionMethods::CollectionRandom())], list[n]);
        }
    }
    // From the front, each element swaps with one drawn from itself to the end.
    template <class T> static void ShuffleList(std::vector<T>& ts) {
        for (size_t i = 0; i + 1 < ts.size(); ++i) {
            std::uniform_int_distribution<size_t> pick(i, ts.size() - 1);
            using std::swap;
            swap(ts[i], ts[pick(Kitforge::ExtensionMethods::CollectionRandom())]);
        }
    }

private:
    static void ReportIndex(const char* operation, const char* what, int value, size_t size);
    static void CopyDeclaredFields(std::type_index type, const void* from, void* to);
};

// Type questions answered from the compiler's type information, and field
// questions from what types declare (see FieldRegistry): a type that
// declared nothing has no fields, members or base.
class ReflectionWrapper {
public:
    // The type's own field of that name, else its bases' (nearest first).
    static const FieldInfo* GetField(std::type_index type, std::string_view name);
    // The type's own fields in declaration order, then its bases'.
    static std::vector<FieldInfo> GetFields(std::type_index type);
    static std::optional<std::type_index> GetBaseType(std::type_index type);
    // Every declared member of the type and its bases, with who declares it.
    static std::vector<MemberInfo> GetMembers(std::type_index type);

    template <class T> static constexpr bool IsClass() { return std::is_class_v<T>; }
    template <class T> static constexpr bool IsEnum() { return std::is_enum_v<T>; }
    // Held by value: arithmetic types, enumerations and plain aggregates.
    template <class T> static constexpr bool IsValueType() {
        return std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_trivially_copyable_v<T>;
    }
    // Whether a value of ToCompare can be stored in a Current.
    template <class Current, class ToCompare> static constexpr bool IsAssignableFrom() {
        return std::is_same_v<Current, ToCompare> || std::is_base_of_v<Current, ToCompare> ||
               std::is_convertible_v<ToCompare*, Current*>;
    }
};

} // namespace Varnel
