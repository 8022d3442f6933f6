#pragma once

#include "engine/objects/ref.h"

#include "command_line.h"

class PlayWatcher;

// Registers the game and loads its start-up scene, with the autoplay and the
// play watcher the command line asks for. Returns false when start-up failed.
bool StartGame(const LaunchOptions& options, engine::Ref<PlayWatcher>& watcher);
