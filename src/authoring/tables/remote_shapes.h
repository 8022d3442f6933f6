#pragma once

#include <string_view>
#include <vector>

// The members every remote configuration record carries, with the JSON kind
// each must have. The built-in defaults must give every member, so that a
// fetch that never answers still leaves the game fully configured.
namespace authoring {

enum class JsonKind { Bool, Int, Float, String, IntArray, StringArray };

struct RemoteMember {
    std::string_view name;
    JsonKind kind;
};

struct RemoteRecordShape {
    std::string_view key;
    std::vector<RemoteMember> members;
};

const std::vector<RemoteRecordShape>& RemoteRecordShapes();

// Shape of the services settings asset, for the same check.
const std::vector<RemoteMember>& ServicesSettingsShape();

} // namespace authoring
