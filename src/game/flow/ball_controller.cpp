/*
 * Turns the ball's trigger contacts into play events, told apart by the tag of the object touched.
 * The question opens a screen, the object before the finish switches on the level's win trigger,
 * and the finish runs Finish once. Finish reports the win, then either flags the end for a
 * recording scene or counts the victory and schedules WaitShowWin by the name that Awake
 * registered. WaitShowWin chooses between the gift and the result popup and opens it through
 * OpenPopup.
 */
#include "game/flow/ball_controller.h"

#include "engine/camera/follow_camera.h"
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"

#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/flow/end_screens.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/level_end_reports.h"
#include "game/play/level_controller.h"
#include "game/state/game_data.h"
#include "toolkit/scenes/scene_load_manager.h"
#include "toolkit/ui/canvas_manager.h"

namespace {

using Varnel::UIManager::CanvasManager;
using Varnel::UIManager::eUIName;

constexpr float kHideTubeDelaySec = 0.5f;

bool IsRecordScene() {
    return GameConfig::IsInstanceValid() && GameConfig::Instance()->isRecord;
}

// The screen report goes out first, whether OpenOrGoHome then opens the popup or leaves for home.
void OpenPopup(TrackingManagerCustom::ScreenName screen, eUIName popup) {
    TrackingManagerCustom::TrackingGameScreenAutoOpen(screen, TrackingManagerCustom::ScreenName::None, 0,
                                                      "None", 0);
    EndScreens::OpenOrGoHome(popup);
}

} // namespace

const int BallController::EmissionColor = engine::Shader::PropertyToID("_EmissionColor");

void BallController::Awake() {
    RegisterInvokable("WaitShowWin", [this] { WaitShowWin(); });
}

// isEndLevel is static and outlives the ball, so a new play has to clear the value left by the one
// before.
void BallController::Start() {
    isEndLevel = false;
}

void BallController::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    engine::GameObject* trigger = other->gameObject();
    if (trigger->CompareTag("Question")) {
        // Switched off so that the same question cannot open the screen a second time.
        trigger->SetActive(false);
        if (CanvasManager* canvas = CanvasManager::Instance()) {
            canvas->Push(eUIName::DemoGamePlay2);
        }
    }
    if (trigger->CompareTag("BeforeFinish")) {
        if (LevelController::IsInstanceValid()) {
            if (engine::GameObject* win = LevelController::Instance()->triggerWin.Get()) {
                win->SetActive(true);
            }
        }
    }
    if (trigger->CompareTag("Finish")) {
        Finish();
    }
}

void BallController::Finish() {
    if (hasFinished) {
        return;
    }
    // Set before the work below, so another finish contact returns above without a second report,
    // victory count or popup.
    hasFinished = true;
    if (LevelController::IsInstanceValid()) {
        LevelEndReports::TrackingWinLevel(*LevelController::Instance());
    }
    if (IsRecordScene()) {
        isEndLevel = true;
        // TODO: stop the recording and hide its manager once the recording
        // scene exists.
        return;
    }
    if (GamePlayController* controller = GamePlayController::Instance()) {
        if (engine::FollowCamera* camera = controller->followCamera.Get()) {
            camera->RemoveAllCameraTargets();
        }
        controller->TrackingVictorySong();
    }
    Invoke("WaitShowWin", kShowWinDelaySec);
}

void BallController::WaitShowWin() {
    GameData* data = GameData::Instance();
    // The first-win gift counts as given only once its popup can show.
    if (data != nullptr && !data->ClaimedFirstGift() && EndScreens::IsBuilt(eUIName::GiftEndLevelPopup)) {
        // Stored before the popup opens; from the next finish on, the test above fails and the
        // result popup is used.
        data->SetClaimedFirstGift(true);
        OpenPopup(TrackingManagerCustom::ScreenName::PopupGiftEndLevel, eUIName::GiftEndLevelPopup);
        return;
    }
    OpenPopup(TrackingManagerCustom::ScreenName::PopupResult, eUIName::WinPopup);
}

void BallController::LoadHome() {
    if (SceneLoadManager* loader = SceneLoadManager::Instance()) {
        loader->LoadSceneHome(true, engine::LoadSceneMode::Single, true);
    }
}

engine::Routine BallController::IEdisableTube(engine::GameObject* obj) {
    // The object may be destroyed during the wait, so it is looked up again afterwards instead of
    // keeping the raw pointer.
    engine::Ref<engine::GameObject> target(obj);
    co_await engine::WaitForSeconds(kHideTubeDelaySec);
    if (engine::GameObject* tube = target.Get()) {
        tube->SetActive(false);
    }
}
