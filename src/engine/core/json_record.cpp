/*
 * Loads JSON in steps that each stop at the first failure: ReadJsonFile gets the bytes, ParseJson
 * hands them to ParseJsonText, and that runs JsonNestingFits before the parser. Reasons come back
 * as text, and the step that fails logs them once.
 */
#include "engine/core/json_record.h"

#include "engine/core/file_io.h"

namespace engine {

bool JsonNestingFits(std::string_view text, std::string* error) {
    // Never drops below zero: a stray closing bracket is passed over here and left for the parser
    // to reject.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 128th open level still passes and the 129th is refused.
            if (++depth > kMaxJsonDepth) {
                if (error) {
                    *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
                }
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    std::string error;
    std::optional<Json> parsed = ParseJsonText(text, &error);
    if (!parsed) {
        Debug::LogError("Json: cannot parse " + std::string(what) + " (" + error + "); ignored");
    }
    return parsed;
}

std::optional<Json> ReadJsonFile(const std::string& path) {
    std::string error;
    auto bytes = ReadFileBytes(path, &error);
    if (!bytes) {
        Debug::LogError("Json: cannot read file='" + path + "' (" + error + ")");
        return std::nullopt;
    }
    return ParseJson(*bytes, "file='" + path + "'");
}

} // namespace engine
