/*
 * Finds assets by type and path, and keeps one process-wide table of templates, loaders and loaded
 * assets behind them. A typed load in the header erases its type and comes here; templates are
 * answered straight from their table, while other types go through the cache, the path check and
 * then a text or registered loader. Only successful loads are cached, so a miss is tried again on
 * the next request. Templates and loaders must be registered before they are asked for.
 */
#include "engine/resources/resources.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"

#include <filesystem>
#include <map>
#include <utility>

namespace engine {

namespace {

// typeName serves only the log line written when load gives nothing.
struct TypedLoader {
    std::string typeName;
    std::function<std::shared_ptr<void>(const std::string&)> load;
};

// The cache key pairs type with path, so one path can hold a text and another kind of asset at
// once. std::less<> lets the template table be searched with a string_view without building a
// string.
struct ResourceState {
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
    std::map<std::type_index, TypedLoader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

ResourceState& State() {
    // Never destroyed: objects and routines may still be alive during static teardown.
    static ResourceState& state = *new ResourceState;
    return state;
}

// With both Levels/A.json and Levels/A.txt present, "Levels/A" gives the .json, since extensions
// are tried in order.
std::shared_ptr<TextAsset> LoadTextAsset(const std::string& path) {
    const std::optional<std::string> file = Resources::FindFile(path, {".json", ".txt", ""});
    if (!file)
        return nullptr;
    std::string error;
    std::optional<std::string> bytes = ReadFileBytes(*file, &error);
    if (!bytes) {
        Debug::LogError("Resources: cannot read '" + *file + "' (" + error + "); nothing loaded");
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->name = path;
    asset->text = std::move(*bytes);
    return asset;
}

} // namespace

void Resources::RegisterTemplate(const std::string& path, Template::Builder builder) {
    if (!builder) {
        Debug::LogError("Resources: template '" + path + "' registered without a builder; ignored");
        return;
    }
    // The template is named after the last path part: "UI/WinPopup" gives "WinPopup", and a path
    // without a slash is used whole. Registering a path again replaces its entry, but holders of
    // the old template keep it.
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    State().templates[path] = std::make_shared<const Template>(std::move(name), std::move(builder));
}

bool Resources::HasTemplate(std::string_view path) {
    return State().templates.contains(path);
}

void Resources::RegisterLoaderErased(std::type_index type, const char* typeName, ErasedLoader loader) {
    State().loaders[type] = TypedLoader{typeName, std::move(loader)};
}

// The result must really point to an object of the given type, because Load casts it back without
// a check.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    ResourceState& s = State();
    // Templates never enter the cache, so IsCached is false for them and clearing the cache leaves
    // them registered.
    if (type == std::type_index(typeid(Template))) {
        auto it = s.templates.find(path);
        if (it != s.templates.end())
            return std::const_pointer_cast<Template>(it->second);
        Debug::LogError("Resources: no template at '" + path + "'; nothing loaded");
        return nullptr;
    }
    const auto key = std::make_pair(type, path);
    if (auto cached = s.cache.find(key); cached != s.cache.end())
        return cached->second;
    // Cached paths need no check, as they passed this one before they were stored.
    if (!IsSafePath(path)) {
        Debug::LogError("Resources: path '" + path + "' leaves the resource folder; nothing loaded");
        return nullptr;
    }
    std::shared_ptr<void> asset;
    std::string typeName;
    if (type == std::type_index(typeid(TextAsset))) {
        typeName = "text";
        asset = LoadTextAsset(path);
    } else if (auto loader = s.loaders.find(type); loader != s.loaders.end()) {
        typeName = loader->second.typeName;
        try {
            asset = loader->second.load(path);
        } catch (const std::exception& e) {
            // The null result also reaches the general miss message below, so a throwing loader
            // logs twice.
            Debug::LogError("Resources: loader threw '" + std::string(e.what()) + "' for '" + path + "'");
            asset = nullptr;
        }
    } else {
        Debug::LogError("Resources: no loader for the type asked for at '" + path + "'; nothing loaded");
        return nullptr;
    }
    if (!asset) {
        Debug::LogError("Resources: nothing at '" + path + "' (" + typeName + "); nothing loaded");
        return nullptr;
    }
    s.cache[key] = asset;
    return asset;
}

bool Resources::IsCached(std::type_index type, const std::string& path) {
    return State().cache.contains(std::make_pair(type, path));
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::shared_ptr<TextAsset> asset = Load<TextAsset>(path);
    if (!asset)
        return std::nullopt;
    return asset->text;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    std::shared_ptr<TextAsset> asset = Load<TextAsset>(path);
    if (!asset)
        return std::nullopt;
    // Only the text is cached; each call parses it anew.
    return ParseJson(asset->text, "Resources: '" + path + "' is not valid JSON");
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\')
        return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= admits the empty part after a trailing slash: for "a/", start becomes 2, the size,
    // and the loop ends there.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // Only a whole part counts: "a/../b" is refused, "a..b" passes.
        if (part == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> Resources::FindFile(std::string_view path,
                                               const std::vector<std::string>& extensions) {
    if (!IsSafePath(path))
        return std::nullopt;
    const std::string base = ResourceRoot() + "/" + std::string(path);
    // With an error code, a failed file query returns false instead of throwing, and the next
    // extension is tried.
    std::error_code ec;
    for (const std::string& extension : extensions) {
        const std::string candidate = base + extension;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::string Resources::ResourceRoot() {
    return Application::contentPath() + "/Resources";
}

void Resources::UnloadUnusedAssets() {
    // Drops assets still in use too; loading one again then creates a second object beside the one
    // held.
    State().cache.clear();
}

void Resources::Forget(std::type_index type, const std::string& path) {
    State().cache.erase({type, path});
}

void Resources::Reset() {
    ResourceState& s = State();
    s.templates.clear();
    s.cache.clear();
}

} // namespace engine
