#pragma once

#include "engine/objects/template.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// A text file loaded from the resource folder.
struct TextAsset {
    std::string name; // the resource path it was loaded from
    std::string text;
};

// Named assets, as the game asks for them ("UI/WinPopup", "Levels/MusicSong_5",
// "CanvasPrefTable"). A path resolves, per asset type, to:
// - Template: a builder registered with RegisterTemplate;
// - TextAsset: <content>/Resources/<path>.json or .txt (or the path itself when
//   it has an extension);
// - any other type: the loader another area registered for it.
// Loaded assets are shared and cached by type and path. A miss logs an error
// naming the path and gives nullptr. Main thread only.
class Resources {
public:
    template <class T> using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    static void RegisterTemplate(const std::string& path, Template::Builder builder);
    static bool HasTemplate(std::string_view path);

    // Teaches Load<T> to load type T; the loader returns nullptr when it has
    // nothing at path (Load then logs). Loaders survive a world reset.
    template <class T> static void RegisterLoader(Loader<T> loader) {
        RegisterLoaderErased(std::type_index(typeid(T)), typeid(T).name(),
                             [loader = std::move(loader)](const std::string& path) -> std::shared_ptr<void> {
                                 return loader(path);
                             });
    }

    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }
    // Whether Load<T>(path) would give a cached asset without loading.
    template <class T> static bool IsLoaded(const std::string& path) {
        return IsCached(std::type_index(typeid(T)), path);
    }
    static std::shared_ptr<const Template> LoadTemplate(const std::string& path) {
        return Load<Template>(path);
    }
    static std::optional<std::string> LoadText(const std::string& path);
    // Logs and gives nullopt when the file is missing or does not parse.
    static std::optional<nlohmann::json> LoadJson(const std::string& path);

    // Resource paths come from tables and remote data: false for one that
    // would leave the resource folder (absolute, "..", drive or backslash).
    static bool IsSafePath(std::string_view path);

    // The file under <content>/Resources/ for path, trying each extension in
    // order ("" means the path as given). nullopt when none exists.
    static std::optional<std::string> FindFile(std::string_view path,
                                               const std::vector<std::string>& extensions);
    static std::string ResourceRoot();

    // Forgets cached assets (they stay alive while shared).
    static void UnloadUnusedAssets();
    // Forgets the cached asset of type T at path, as UnloadUnusedAssets does
    // for all; the next Load<T>(path) loads it again.
    template <class T> static void Unload(const std::string& path) {
        Forget(std::type_index(typeid(T)), path);
    }
    // Drops templates and the cache; loaders stay.
    static void Reset();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    static void RegisterLoaderErased(std::type_index type, const char* typeName, ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
    static bool IsCached(std::type_index type, const std::string& path);
    static void Forget(std::type_index type, const std::string& path);
};

} // namespace engine
