/*
 * Passes the command line's choices to the game and loads its first scene. The start request, the
 * network source and the helper components are all in place before LoadScene, so they are there
 * when the scene starts. The watcher handed back lets the caller reach the play's outcome after
 * the run.
 */
#include "game_start.h"

#include "engine/objects/game_object.h"
#include "engine/scenes/scene_manager.h"

#include "game/boot/autoplay.h"
#include "game/boot/game_boot.h"
#include "game/boot/play_watcher.h"
#include "toolkit/general/network_reachability.h"
#include "toolkit/save/save_writer.h"
#include "toolkit/scenes/scene_load_manager.h"

bool StartGame(const LaunchOptions& options, engine::Ref<PlayWatcher>& watcher) {
    GameBoot::StartRequest request;
    request.song = options.song;
    request.hard = options.hard;
    GameBoot::Install(request);
    if (options.online) {
        const auto reachability = *options.online ? Varnel::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : Varnel::NetworkReachability::NotReachable;
        // The value is captured by copy because the source is still called after this function has
        // returned.
        Varnel::NetworkStatus::SetSource([reachability] { return reachability; });
    }

    engine::GameObject* tools = engine::GameObject::Create("CommandLinePlay");
    // Keeps the object, and the components added to it below, alive when scenes are loaded.
    engine::Object::DontDestroyOnLoad(tools);
    auto* playWatcher = tools->AddComponent<PlayWatcher>();
    playWatcher->reportPath = options.report;
    // The run ends itself only when all three hold: no window, a report to write, and autoplay
    // doing the tapping.
    playWatcher->quitWhenOver = options.headless && !options.report.empty() && !options.autoplay.empty();
    watcher = playWatcher;
    if (std::optional<Autoplay::Mode> mode = Autoplay::ParseMode(options.autoplay)) {
        auto* autoplay = tools->AddComponent<Autoplay>();
        autoplay->mode = *mode;
        autoplay->seed = options.seed;
    }
    // Saves are written by their own thread from here on; main stops it at exit.
    Varnel::SaveData::SaveWriter::Start();
    engine::SceneManager::LoadScene(SceneLoadManager::nameSceneSpl);
    // Success is judged by the result: if the start-up scene did not become the active one,
    // start-up failed.
    return engine::SceneManager::GetActiveScene().name() == SceneLoadManager::nameSceneSpl;
}
