/*
 * Places a song's level in the scene and prepares its contacts. LoadLevelByTemplate looks for the
 * level's template, registers a builder for it when only the JSON file exists, instantiates it and
 * passes the root to ArmLevelTriggers. That step adds whatever colliders, rigid body and
 * BallController the level does not bring itself. A failure before the root exists returns null,
 * so callers have to test the result.
 */
#include "game/flow/load_level_manager.h"

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"

#include "game/flow/ball_controller.h"
#include "game/level/level_file.h"
#include "game/play/ball_body.h"
#include "game/play/level_builder.h"
#include "game/state/game_data.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <array>
#include <string_view>

namespace {

constexpr float kBallRadius = 0.3f;
// These must match the tags BallController compares; a tag missing here gets no collider from
// ArmLevelTriggers.
constexpr std::array<std::string_view, 3> kTriggerTags = {"Question", "BeforeFinish", "Finish"};

bool IsTriggerTag(std::string_view tag) {
    for (std::string_view known : kTriggerTags) {
        if (tag == known) {
            return true;
        }
    }
    return false;
}

} // namespace

engine::GameObject* LoadLevelManager::LoadLevelByTemplate(int level, engine::Transform* parent) {
    // The stored current level wins over the argument, which counts only when there is no game
    // data.
    const int song = GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : level;
    const std::string path = LevelResourcePath(song);
    // A template that is already registered is reused, so the file search and the registration
    // happen only when there is none.
    if (!engine::Resources::HasTemplate(path)) {
        if (!engine::Resources::FindFile(path, {".json"})) {
            engine::Debug::LogError("LoadLevelManager: song " + std::to_string(song) +
                                    " has no level (file '" + path + "'); nothing placed");
            return nullptr;
        }
        engine::Resources::RegisterTemplate(path, LevelTemplateBuilder(path));
    }
    std::shared_ptr<const engine::Template> levelTemplate = engine::Resources::LoadTemplate(path);
    if (!levelTemplate) {
        return nullptr;
    }
    engine::GameObject* root = engine::Object::Instantiate(levelTemplate, engine::Vector3::zero(),
                                                           engine::Quaternion::identity(), parent);
    if (root == nullptr) {
        engine::Debug::LogError("LoadLevelManager: the level of song " + std::to_string(song) + " ('" + path +
                                "') could not be built; nothing placed");
        return nullptr;
    }
    ArmLevelTriggers(*root);
    return root;
}

void LoadLevelManager::PrefetchLevel(int level) {
    PrefetchLevelResource(kDefaultLevelPath + std::to_string(level));
}

void LoadLevelManager::LoadByScene(int level) {
    if (SceneLoadManager* loader = SceneLoadManager::Instance()) {
        loader->LoadSceneLevel(level, true, engine::LoadSceneMode::Single, false);
    }
}

void ArmLevelTriggers(engine::GameObject& levelRoot) {
    // Gathered during the walk and changed after it, so no component is added to the tree while it
    // is being visited.
    std::vector<engine::GameObject*> triggers;
    engine::GameObject* ball = nullptr;
    levelRoot.VisitTree(true, [&](const engine::GameObject& object) {
        auto* node = const_cast<engine::GameObject*>(&object);
        // The first object with a BallBody becomes the ball. A later one is treated like any other
        // object and kept only if it has a trigger tag.
        if (ball == nullptr && node->GetComponent<BallBody>() != nullptr) {
            ball = node;
        } else if (IsTriggerTag(node->tag)) {
            triggers.push_back(node);
        }
        return true;
    });
    for (engine::GameObject* trigger : triggers) {
        // A collider that is already there keeps its own shape and trigger setting.
        if (trigger->GetComponent<engine::Collider>() == nullptr) {
            trigger->AddComponent<engine::BoxCollider>()->isTrigger = true;
        }
    }
    if (ball == nullptr) {
        engine::Debug::LogError("LoadLevelManager: the level '" + levelRoot.name +
                                "' has no ball; its triggers stay unreachable");
        return;
    }
    if (ball->GetComponent<engine::Rigidbody>() == nullptr) {
        auto* body = ball->AddComponent<engine::Rigidbody>();
        // The level moves the ball itself; the physics engine only reports its contacts.
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (ball->GetComponent<engine::Collider>() == nullptr) {
        ball->AddComponent<engine::SphereCollider>()->radius = kBallRadius;
    }
    // hasFinished belongs to each component, so a second BallController on the ball would run the
    // finish again.
    if (ball->GetComponent<BallController>() == nullptr) {
        ball->AddComponent<BallController>();
    }
}
