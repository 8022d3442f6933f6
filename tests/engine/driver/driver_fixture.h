#pragma once

#include "engine/driver/script_runner.h"
#include "engine/driver/ui_dump.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

#include <memory>
#include <string>

namespace engine::drivertest {

// One screen "Home" in a layer "Menu" of a canvas laid out at 1080x1920 and
// shown on a 540x960 screen, so reference units are two screen pixels:
//   PlayBtn (labelled PLAY), OffBtn (not interactable), UnderBtn (under the
//   image Cover), Row/Item twice (one name, two buttons), and Hidden
//   (inactive). Buttons count their clicks.
struct HomeScreen {
    HomeScreen() : ui(540, 960) {
        Canvas* canvas = ui.MakeCanvas();
        menu = uitest::UIWorld::MakeRect("Menu", canvas->transform(), {0, 0}, {1080, 1920})->gameObject();
        home = uitest::UIWorld::MakeRect("Home", menu->transform(), {0, 0}, {1080, 1920})->gameObject();
        play = MakeButton("PlayBtn", home->transform(), {0, -600}, {400, 200});
        Text* label = uitest::UIWorld::MakeRect("Label", play->transform(), {0, 0}, {300, 100})
                          ->gameObject()
                          ->AddComponent<Text>();
        label->text = "PLAY";
        label->raycastTarget = false;
        off = MakeButton("OffBtn", home->transform(), {0, 0}, {300, 100});
        off->SetInteractable(false);
        under = MakeButton("UnderBtn", home->transform(), {0, 600}, {300, 100});
        uitest::UIWorld::MakeImage("Cover", home->transform(), {0, 600}, {400, 200}, Color::black());
        Transform* row = uitest::UIWorld::MakeRect("Row", home->transform(), {0, 300}, {600, 100});
        items[0] = MakeButton("Item", row, {-200, 0}, {200, 100});
        items[1] = MakeButton("Item", row, {200, 0}, {200, 100});
        MakeButton("Hidden", home->transform(), {0, 0}, {100, 100})->gameObject()->SetActive(false);
        Canvas::ForceUpdateCanvases();
        UiInspector::SetScreenSource([this] {
            std::vector<UiScreenLayer> layers{{"Menu", menu, {}}};
            if (isHomeShowing) {
                layers[0].screens.push_back({"Home", home});
            }
            return layers;
        });
    }

    Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        Image* face = uitest::UIWorld::MakeImage(name, parent, position, size, Color::white());
        auto* button = face->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks += name + ";"; });
        return button;
    }

    // Runs a script for up to maxFrames frames, or until it has finished.
    void Run(const std::string& script, int maxFrames = 120) {
        ScriptParseResult parsed = ParseInputScript(script);
        ASSERT_EQ(parsed.error, "");
        runner = std::make_unique<InputScriptRunner>(std::move(parsed.actions));
        for (int i = 0; i < maxFrames && !runner->isFinished(); ++i) {
            ui.world.Step();
        }
    }

    uitest::UIWorld ui;
    GameObject* menu = nullptr;
    GameObject* home = nullptr;
    Button* play = nullptr;
    Button* off = nullptr;
    Button* under = nullptr;
    Button* items[2] = {};
    bool isHomeShowing = true;
    std::string clicks; // names of the clicked buttons, in order, each followed by ';'
    std::unique_ptr<InputScriptRunner> runner;
};

} // namespace engine::drivertest
