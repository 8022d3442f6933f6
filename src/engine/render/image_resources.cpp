#include "engine/render/image_resources.h"

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

#include <algorithm>

namespace engine {
namespace {

std::shared_ptr<Texture2D> LoadImage(const std::string& path) {
    std::shared_ptr<const Texture2D> texture;
    if (auto file = Resources::FindFile(path, {".png", ".jpg", ".jpeg", ""})) {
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

} // namespace engine
