#include "engine/render/image_resources.h"

#include "engine/core/log.h"
#include "engine/lifetime/engine_state.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <map>
#include <system_error>
#include <utility>

namespace engine {
namespace {

const std::vector<std::string> kImageExtensions{".png", ".jpg", ".jpeg", ""};

// Images being decoded ahead, by resource path, each taken once by its load.
struct Prefetch {
    std::map<std::string, std::future<Texture2D::Reading>> pending;
    // The workers, kept so that a reset waits for them rather than leaving
    // one writing to state that is gone.
    std::vector<std::future<void>> workers;
    std::shared_ptr<std::atomic<bool>> isStopped = std::make_shared<std::atomic<bool>>(false);
};

Prefetch& PrefetchState() {
    static Prefetch prefetch;
    return prefetch;
}

std::optional<Texture2D::Reading> TakePrefetched(const std::string& path) {
    Prefetch& prefetch = PrefetchState();
    auto it = prefetch.pending.find(path);
    if (it == prefetch.pending.end())
        return std::nullopt;
    std::future<Texture2D::Reading> future = std::move(it->second);
    prefetch.pending.erase(it);
    try {
        return future.get();
    } catch (const std::exception&) {
        // The worker failed on this image (out of memory): the load reads it itself.
        return std::nullopt;
    }
}

std::shared_ptr<Texture2D> LoadImage(const std::string& path) {
    std::shared_ptr<const Texture2D> texture;
    if (std::optional<Texture2D::Reading> prefetched = TakePrefetched(path)) {
        texture = Texture2D::Take(std::move(*prefetched));
    } else if (auto file = Resources::FindFile(path, kImageExtensions)) {
        texture = Texture2D::Load(*file);
    } else {
        Debug::LogError("Texture: no image at '" + path + "' under " + Resources::ResourceRoot() +
                        "; placeholder used");
        texture = Texture2D::Placeholder();
    }
    // Texture2D has no mutating members; the loader interface wants a
    // non-const pointer.
    return std::const_pointer_cast<Texture2D>(texture);
}

// 9-slice insets of the sprites that have them, by resource path, from
// Sprites/SpriteBorders.json ({"Sprites/UI/panel": {"border": [l, b, r, t]}}).
// Read once per content folder.
Vector4 BorderOf(const std::string& path) {
    static std::string loadedRoot;
    static nlohmann::json borders;
    if (loadedRoot != Resources::ResourceRoot()) {
        loadedRoot = Resources::ResourceRoot();
        borders = nlohmann::json::object();
        if (Resources::FindFile("Sprites/SpriteBorders", {".json"})) {
            if (auto json = Resources::LoadJson("Sprites/SpriteBorders"); json && json->is_object()) {
                borders = std::move(*json);
            }
        }
    }
    auto it = borders.find(path);
    if (it == borders.end() || !it->is_object()) {
        return {};
    }
    const auto& border = (*it)["border"];
    if (!border.is_array() || border.size() != 4 ||
        !std::all_of(border.begin(), border.end(),
                     [](const auto& v) { return v.is_number() && v.template get<float>() >= 0.0f; })) {
        Debug::LogWarning("Sprite: bad border for '" + path + "' in Sprites/SpriteBorders; drawn unsliced");
        return {};
    }
    return {border[0].get<float>(), border[1].get<float>(), border[2].get<float>(), border[3].get<float>()};
}

bool ReadColor(const nlohmann::json& value, Color& color) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        return false;
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        channels[i] = value[i].get<float>();
    }
    color = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// A material file: {"shader", "colors": {name: [r,g,b,a]}, "floats": {name: x},
// "keywords": [...], "mainTexture": "Sprites/..."}. A bad member is logged and
// skipped; a missing or unreadable file gives a plain white material, so the
// object still shows.
std::shared_ptr<Material> LoadMaterial(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!Resources::FindFile(path, {".json"})) {
        Debug::LogError("Material: no file for '" + path + "' under " + Resources::ResourceRoot() +
                        "; a plain material is used");
        return Material::Create("Standard", name);
    }
    auto json = Resources::LoadJson(path); // logs when it does not parse
    if (!json || !json->is_object()) {
        return Material::Create("Standard", name);
    }
    auto material = Material::Create(json->value("shader", std::string("Standard")), name);
    auto warn = [&](const std::string& what) {
        Debug::LogWarning("Material: " + what + " in '" + path + "'; skipped");
    };
    if (auto colors = json->find("colors"); colors != json->end() && colors->is_object()) {
        for (auto& [property, value] : colors->items()) {
            Color color;
            if (ReadColor(value, color)) {
                material->SetColor(property, color);
            } else {
                warn("colour '" + property + "' is not [r, g, b(, a)]");
            }
        }
    }
    if (auto floats = json->find("floats"); floats != json->end() && floats->is_object()) {
        for (auto& [property, value] : floats->items()) {
            if (value.is_number()) {
                material->SetFloat(property, value.get<float>());
            } else {
                warn("float '" + property + "' is not a number");
            }
        }
    }
    if (auto keywords = json->find("keywords"); keywords != json->end() && keywords->is_array()) {
        for (const auto& keyword : *keywords) {
            if (keyword.is_string()) {
                material->EnableKeyword(keyword.get<std::string>());
            }
        }
    }
    const std::string texture = json->value("mainTexture", std::string());
    if (!texture.empty()) {
        material->SetMainTexture(Resources::Load<Texture2D>(texture));
    }
    return material;
}

} // namespace

void RegisterImageLoaders() {
    static bool isRegistered = false;
    if (isRegistered)
        return;
    isRegistered = true;
    Resources::RegisterLoader<Texture2D>([](const std::string& path) { return LoadImage(path); });
    Resources::RegisterLoader<Sprite>([](const std::string& path) {
        auto sprite = Sprite::Create(Resources::Load<Texture2D>(path));
        auto copy = std::make_shared<Sprite>(*sprite);
        copy->border = BorderOf(path);
        const auto slash = path.find_last_of('/');
        copy->name = slash == std::string::npos ? path : path.substr(slash + 1);
        return copy;
    });
    Resources::RegisterLoader<Material>([](const std::string& path) { return LoadMaterial(path); });
}

void PrefetchImages(const std::vector<std::string>& resourcePaths) {
    Prefetch& prefetch = PrefetchState();
    std::erase_if(prefetch.workers, [](const std::future<void>& worker) {
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    std::vector<std::pair<std::string, std::promise<Texture2D::Reading>>> jobs;
    std::vector<std::string> added;
    for (const std::string& path : resourcePaths) {
        if (prefetch.pending.contains(path) || Resources::IsLoaded<Texture2D>(path))
            continue;
        // A path with no file is left to its load, which logs it.
        std::optional<std::string> file = Resources::FindFile(path, kImageExtensions);
        if (!file)
            continue;
        std::promise<Texture2D::Reading> promise;
        prefetch.pending.emplace(path, promise.get_future());
        added.push_back(path);
        jobs.emplace_back(std::move(*file), std::move(promise));
    }
    if (jobs.empty())
        return;
    // The decoders set themselves up on first use, which is not safe to race:
    // do it here, once, before any worker decodes.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    auto decodeAll = [jobs = std::move(jobs), isStopped = prefetch.isStopped]() mutable {
        for (auto& [file, order] : jobs) {
            // Let go after this image, so pixels whose load was called off go at once.
            std::promise<Texture2D::Reading> promise = std::move(order);
            if (isStopped->load()) {
                promise.set_value(Texture2D::Reading{file, nullptr, "the prefetch was stopped"});
                continue;
            }
            try {
                promise.set_value(Texture2D::Read(file));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        }
        // A failed decode leaves SDL's error text in storage that SDL frees
        // only for its own threads: free it before this one ends.
        SDL_TLSCleanup();
    };
    try {
        prefetch.workers.push_back(std::async(std::launch::async, std::move(decodeAll)));
    } catch (const std::system_error&) {
        // No thread for it: each image is read by its load, as without a prefetch.
        for (const std::string& path : added)
            prefetch.pending.erase(path);
    }
}

void ReleaseImages(const std::vector<std::string>& resourcePaths) {
    Prefetch& prefetch = PrefetchState();
    for (const std::string& path : resourcePaths) {
        // A decode under way finishes into a result no one takes, freed there.
        prefetch.pending.erase(path);
        Resources::Unload<Sprite>(path);
        Resources::Unload<Texture2D>(path);
    }
}

} // namespace engine

namespace engine_state {
void ResetImagePrefetch() {
    engine::Prefetch& prefetch = engine::PrefetchState();
    prefetch.isStopped->store(true);
    prefetch.workers.clear(); // waits for each
    prefetch.pending.clear();
    prefetch.isStopped = std::make_shared<std::atomic<bool>>(false);
}
} // namespace engine_state
