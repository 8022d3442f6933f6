#include "engine/render/image_resources.h"

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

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
        const auto slash = path.find_last_of('/');
        copy->name = slash == std::string::npos ? path : path.substr(slash + 1);
        return copy;
    });
}

} // namespace engine
