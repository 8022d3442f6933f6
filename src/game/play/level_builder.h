#pragma once

#include "engine/objects/template.h"

#include "game/level/level_data.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class GameObject;
} // namespace engine

// Builds the object tree of a level from its file's records: the level root
// with its LevelController and DictionaryController, the steps (each with
// its model, glow sprites and hidden ring), the ball with its body, light
// and trail, the path, the song's audio source, the tube segments and the
// trigger boxes. The tree is detached (a template builder's result) and runs
// nothing until it is instantiated.
std::unique_ptr<engine::GameObject> BuildLevelTree(const LevelData& level,
                                                   std::shared_ptr<engine::AudioClip> clip = nullptr);

// A template builder for the level file at resourcePath ("Levels/MusicSong_5"):
// reads and checks the file and loads its clip each time it builds. A file
// that fails its checks gives no tree (the loader has logged why).
engine::Template::Builder LevelTemplateBuilder(std::string resourcePath);
