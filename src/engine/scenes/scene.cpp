/*
 * Answers questions about a scene by looking its handle up in ObjectWorld on each call; when the
 * lookup gives null, the answers are false, zero or empty.
 */
#include "engine/scenes/scene.h"

#include "engine/objects/object_world.h"

namespace engine {

namespace {
// name() returns a reference, so the fallback needs a string that outlives the call.
const std::string kNoName;
}

bool Scene::IsValid() const {
    return ObjectWorld::FindScene(handleValue) != nullptr;
}

const std::string& Scene::name() const {
    SceneData* data = ObjectWorld::FindScene(handleValue);
    return data ? data->name : kNoName;
}

bool Scene::isLoaded() const {
    SceneData* data = ObjectWorld::FindScene(handleValue);
    return data != nullptr && data->isLoaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (SceneData* data = ObjectWorld::FindScene(handleValue))
        for (const auto& root : data->roots)
            roots.push_back(root.get());
    return roots;
}

int Scene::rootCount() const {
    SceneData* data = ObjectWorld::FindScene(handleValue);
    return data ? static_cast<int>(data->roots.size()) : 0;
}

} // namespace engine
