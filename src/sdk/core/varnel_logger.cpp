/*
 * Formats the SDK's console lines and hands them to the engine's log. List overloads flatten their
 * items with Join and then go through the matching text overload or straight to the engine, so the
 * prefix and the error tag are each added in one place. The class keeps no state.
 */
#include "sdk/core/varnel_logger.h"

namespace VarnelSDK::Runtime::VarnelDebug {

namespace {

// Error, Assert and Exception leave the switch and share the final return, which also catches a
// value outside the enumeration.
engine::LogLevel LevelOf(LogType type) {
    switch (type) {
    case LogType::Warning:
        return engine::LogLevel::Warning;
    case LogType::Log:
        return engine::LogLevel::Info;
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception:
        break;
    }
    return engine::LogLevel::Error;
}

std::string Prefixed(std::string_view text) {
    std::string line(VarnelLogger::kPrefix);
    line.append(text);
    return line;
}

} // namespace

// The blank depends on position, not content, so a null item still leaves its separator: {"a",
// none, "b"} becomes "a", two blanks, "b".
std::string VarnelLogger::Join(const LogObjects& items) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined.push_back(' ');
        if (items[i])
            joined.append(*items[i]);
    }
    return joined;
}

void VarnelLogger::Log(std::string_view message) {
    engine::Debug::Log(message);
}

void VarnelLogger::Log(LogType type, std::string_view message) {
    engine::Debug::Write(LevelOf(type), message);
}

void VarnelLogger::Log(const LogObjects& items) {
    engine::Debug::Log(Join(items));
}

void VarnelLogger::LogColor(const engine::Color&, std::string_view text) {
    engine::Debug::Log(Prefixed(text));
}

void VarnelLogger::LogColor(std::string_view, std::string_view text) {
    engine::Debug::Log(Prefixed(text));
}

void VarnelLogger::LogColor(const engine::Color& color, const LogObjects& items) {
    LogColor(color, Join(items));
}

void VarnelLogger::LogColor(std::string_view colorName, const LogObjects& items) {
    LogColor(colorName, Join(items));
}

void VarnelLogger::LogInfo(std::string_view text) {
    engine::Debug::Log(Prefixed(text));
}

void VarnelLogger::LogInfo(const LogObject& object) {
    // The explicit string_view selects the text overload; passing the optional on would call this
    // method again.
    LogInfo(object ? std::string_view(*object) : "");
}

// Debug lines are written at the same level and with the same prefix as information lines.
void VarnelLogger::LogDebug(std::string_view text) {
    LogInfo(text);
}

void VarnelLogger::LogWarning(std::string_view text) {
    engine::Debug::LogWarning(Prefixed(text));
}

void VarnelLogger::LogWarning(const LogObjects& items) {
    LogWarning(Join(items));
}

// "x" is written as "<color=red>x</color>".
void VarnelLogger::LogError(std::string_view text) {
    std::string line = "<color=red>";
    line.append(text);
    line.append("</color>");
    engine::Debug::LogError(line);
}

void VarnelLogger::LogError(const LogObjects& items) {
    LogError(Join(items));
}

std::string VarnelLogger::GetColorString(const engine::Color&, std::string_view text) {
    return std::string(text);
}

std::string VarnelLogger::GetColorString(std::string_view, std::string_view text) {
    return std::string(text);
}

} // namespace VarnelSDK::Runtime::VarnelDebug
