#pragma once

#include <memory>
#include <string>

namespace engine {
class Behaviour;
class GameObject;
} // namespace engine

// The play screen's templates, built in code: the heads-up display and the
// countdown (screens, under their "CanvasPrefTable" paths) and the pooled
// digit and tap-result label (under their "PoolingTable" paths). The display
// carries the combo counter and the tutorial overlay, so both exist for as
// long as a play does.
namespace HudTemplates {

inline const std::string kGamePlayMenu = "UI/GamePlayMenu";
inline const std::string kCountDownPopup = "UI/CountDownPopup";
inline const std::string kTextStatus = "Pooling/TextStatus";
inline const std::string kTextCombo = "Pooling/TextCombo";

// Registers the four templates with Resources. Templates go with every world
// reset, so start-up (and each test world) registers them again.
void Register();

// Starts drawing the play screen's neon lettering (combo counter, countdown,
// tap-result labels) and decoding its pictures on worker threads, for a play
// about to load: its build then only waits for what is left. Given a host, the
// shapes are made a few texts a frame in its routine, for a load behind a
// cover that keeps drawing. Main thread only.
void PrepareArt(engine::Behaviour* host = nullptr);

std::unique_ptr<engine::GameObject> BuildGameplayMenu();
std::unique_ptr<engine::GameObject> BuildCountDownPopup();
std::unique_ptr<engine::GameObject> BuildTextStatus();
std::unique_ptr<engine::GameObject> BuildTextCombo();

} // namespace HudTemplates
