#pragma once

#include "engine/core/log.h"
#include "engine/math/color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VarnelSDK::Runtime::VarnelDebug {

// The level of a line written through Log(LogType, ...).
enum class LogType { Error, Assert, Warning, Log, Exception };

// One item of a joined line; none stands for a null object and contributes
// an empty text.
using LogObject = std::optional<std::string>;
using LogObjects = std::vector<LogObject>;

// The services SDK's console lines. Information and warning lines of the SDK
// begin with "VARNEL SDK: "; error lines are wrapped in a red colour tag
// instead, without the prefix. Plain Log calls write the text as given.
// Joined lists put one blank between items. Colours are accepted for the
// callers' sake and do not change the line. Callable from any thread.
class VarnelLogger {
public:
    static constexpr std::string_view kPrefix = "VARNEL SDK: ";

    static void Log(std::string_view message);
    static void Log(LogType type, std::string_view message);
    static void Log(const LogObjects& items);

    static void LogColor(const engine::Color& color, std::string_view text);
    static void LogColor(std::string_view colorName, std::string_view text);
    static void LogColor(const engine::Color& color, const LogObjects& items);
    static void LogColor(std::string_view colorName, const LogObjects& items);

    static void LogInfo(std::string_view text);
    static void LogInfo(const char* text) { LogInfo(std::string_view(text)); }
    static void LogInfo(const std::string& text) { LogInfo(std::string_view(text)); }
    // A null object writes the prefix alone.
    static void LogInfo(const LogObject& object);
    static void LogDebug(std::string_view text);

    static void LogWarning(std::string_view text);
    static void LogWarning(const LogObjects& items);

    static void LogError(std::string_view text);
    static void LogError(const LogObjects& items);

    // The text unchanged: the console shows no colours.
    static std::string GetColorString(const engine::Color& color, std::string_view text);
    static std::string GetColorString(std::string_view colorName, std::string_view text);

    static std::string Join(const LogObjects& items);
};

} // namespace VarnelSDK::Runtime::VarnelDebug
