#include "engine/core/json_record.h"

#include "engine/core/file_io.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Debug::LogError("Json: cannot parse " + std::string(what) + "; ignored");
        return std::nullopt;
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
