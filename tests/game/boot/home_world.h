#pragma once

#include "services/remote_config/remote_config_service.h"

#include "game/menus/menu_screens.h"
#include "toolkit/ui/canvas_manager.h"

#include <fstream>
#include <string>

#include "game_world.h"

// The whole game started without a start-up ad and stepped to the home scene.
struct HomeWorld {
    // prepare runs with the data folder before the game starts (to seed saves).
    explicit HomeWorld(const std::function<void(const std::string&)>& prepare = {})
        : game({}, std::nullopt, [&](const std::string& dataPath) {
              const std::string source = dataPath + "/remote.json";
              std::ofstream(source) << R"({"ApiInfor": {"ShowInterSplash": 0, "ShowAppOpenSplash": false}})";
              services::RemoteConfigSettings settings;
              settings.source = source;
              services::RemoteConfigService::Configure(settings);
              if (prepare)
                  prepare(dataPath);
          }) {}

    bool ReachHome() {
        return game.StepUntil(
            [] {
                services::RemoteConfigService::WaitForPendingWork();
                return MenuScreens::IsShowing(Varnel::UIManager::eUIName::HomeMenu);
            },
            15 * 60);
    }

    GameWorld game;
};
