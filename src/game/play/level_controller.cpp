/*
 * Runs one play of a level: moves the ball along its path, lights the steps on their times, passes
 * taps and ring timing to the judge and keeps the song on the level clock. Start dresses the
 * level, fills the registry and gives the judge its nodes; StartGame then starts the clock and the
 * ball, each after its own delay. FixedUpdate advances the clock and everything timed by it, while
 * Update starts and steers the song and reads the keys. The judge calls back into this class, and
 * a loss saves a state that Revive puts back.
 */
#include "game/play/level_controller.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/cutscene.h"
#include "engine/camera/follow_camera.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/window/clipboard.h"

#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/play/ball_body.h"
#include "game/play/cutscene_game_camera.h"
#include "game/play/dictionary_controller.h"
#include "game/play/level_cutscene.h"
#include "game/play/line_controller.h"
#include "game/play/ring_zoom.h"
#include "game/play/step_controller.h"
#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/audio/audio_player.h"
#include "toolkit/device/vibration_manager.h"
#include "toolkit/general/utility.h"
#include "toolkit/pool/base_pooling.h"
#include "toolkit/pool/pooling_manager.h"
#include "toolkit/ui/canvas_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kGlow = 1000.0f;
// A step's glow sprites are this opaque when lit.
constexpr float kStepGlowAlpha = 0.35f;
// Used in dark levels; SetUp gives the ball's light an intensity of 0 in light ones.
constexpr float kBallLightIntensity = 15.0f;
// A loss pushes the ball on along its travel by this much speed.
constexpr float kLossPush = 5.0f;
// A tap's burst: at the step's fifth child, twice its size, for 0.8 s.
constexpr int kBurstChild = 4;
constexpr float kBurstScale = 2.0f;
constexpr float kBurstSec = 0.8f;
// The cut-scene starts this long after the song, on a wide opening shot.
constexpr float kCutsceneDelaySec = 0.2f;
constexpr int kCutsceneFieldOfView = 120;

// Without a player state (a level running on its own) the first-run tutorial
// counts as done and the play is in normal mode.
bool IsShowTut() {
    return !GameData::IsInstanceValid() || GameData::Instance()->isShowTut();
}
bool IsHardMode() {
    return GameData::IsInstanceValid() && GameData::Instance()->isHardMode();
}
int CurrentLevel() {
    return GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
}
// Null when there is no content registry, so callers test the result before they use it.
GameConfig* Config() {
    return GameConfig::IsInstanceValid() ? GameConfig::Instance() : nullptr;
}
// Without the remote settings this is false. It is read again before each ring step and each tap,
// so the judge works with the current setting.
bool UseRevive() {
    return Varnel::FirebaseService::FirebaseRemote::IsInstanceValid() &&
           Varnel::FirebaseService::FirebaseRemote::Instance()->GetGameRemote().UseRevive;
}

void Vibrate(Varnel::HapticType type) {
    if (Varnel::VibrationManager::IsInstanceValid()) {
        Varnel::VibrationManager::Instance()->Vibrate(type);
    }
}

// The canvas the scene's screens sit on, when the scene has a screen manager.
engine::Canvas* MainCanvas() {
    using Varnel::UIManager::CanvasManager;
    return CanvasManager::IsInstanceValid() ? CanvasManager::Instance()->canvas.Get() : nullptr;
}

// A badly written entry becomes white and is logged by HexToColor, so a palette keeps one colour
// per string.
std::vector<engine::Color> Palette(std::initializer_list<const char*> hexes) {
    std::vector<engine::Color> colors;
    for (const char* hex : hexes) {
        colors.push_back(LevelController::HexToColor(hex));
    }
    return colors;
}

} // namespace

// The property's id is looked up once here, so lighting a step needs no search by name.
const int LevelController::EmissionColor = engine::Shader::PropertyToID("_EmissionColor");
const int LevelController::EmissionColor2 = engine::Shader::PropertyToID("_Emission_Color");
// FixedUpdate draws from this list for steps with an odd index and from the cold list for even
// ones. On the home screen LightOn chooses the list by hard mode instead.
const std::vector<engine::Color> LevelController::listColorHot =
    Palette({"#FF00FF", "#FF007F", "#FF0000", "#FF7F00", "#FFFF00", "#7FFF00"});
const std::vector<engine::Color> LevelController::listColorCold =
    Palette({"#00FF00", "#00FF7F", "#00FFFF", "#007FFF", "#0000FF", "#7F00FF"});

// Takes six hex digits with or without '#': "#FF7F00" is cut to "FF7F00" and gives full red, about
// half green and no blue, with alpha set to 1. Another length, eight digits with alpha included,
// or digits that cannot be read are logged and give white, so the caller gets a colour in either
// case.
engine::Color LevelController::HexToColor(std::string hex) {
    std::erase(hex, '#');
    if (hex.size() == 6) {
        if (auto color = engine::Color::FromHex(hex)) {
            return engine::Color(color->r, color->g, color->b, 1.0f);
        }
    }
    engine::Debug::LogError(fmt::format("Invalid Hex Color: {}", hex));
    return engine::Color::white();
}

// Empties both maps before BuildRegistry fills them. The add methods keep the first entry for an
// index, so entries left from another level would win over this level's steps.
void LevelController::OnEnable() {
    dictionaryController = DictionaryController::Instance();
    if (DictionaryController* registry = dictionaryController.Get()) {
        registry->transformToRingZoomScriptMap.clear();
        registry->transformToStepControllerScript.clear();
    }
}

// The order matters. BuildRegistry must run before the circle points are read, because they are
// looked up through the registry, and the judge gets its nodes only after that. A recording level
// leaves once the judge has the step times, and a home level starts itself and leaves; neither
// gets nodes or a maximum score.
void LevelController::Start() {
    GameConfig* config = Config();
    if (config != nullptr) {
        TrackingManagerCustom::SetSongName(config->GetNameSong(CurrentLevel()));
        // Either side can switch recording on, but the config cannot switch it off once the links
        // have set it.
        links.isRecord = links.isRecord || config->isRecord;
    }
    // The song's clip by its key when the audio table has one; otherwise the
    // level keeps the clip it was built with.
    const std::optional<Varnel::Audio::eMusicName> song =
        Varnel::Audio::ParseMusicName("Level" + std::to_string(CurrentLevel()));
    if (engine::AudioSource* source = audioSource.Get();
        source != nullptr && song && Varnel::Audio::AudioManager::IsInstanceValid()) {
        // Most levels are built with this very clip: putting it on again would open a
        // second stream of the song only to drop the first.
        if (Varnel::Audio::AudioManager::Clip clip =
                Varnel::Audio::AudioManager::Instance()->GetAudioClip(*song, 0);
            clip && clip != source->clip()) {
            source->SetClip(std::move(clip));
        }
    }
    if (LevelCutscene* cutscene = cutScene.Get()) {
        cutscene->addcam();
    }
    // Read before the home branch below mutes the source, so volume1 keeps the volume the song
    // came with.
    if (engine::AudioSource* source = audioSource.Get()) {
        volume1 = source->volume();
    }
    // Builds the end-of-play popups' templates now rather than at the loss or
    // the finish; the results are not kept.
    for (const char* popup : {"UI/WinPopup", "UI/RevivePopup"}) {
        if (engine::Resources::HasTemplate(popup))
            (void)engine::Resources::LoadTemplate(popup);
    }
    SetUp();
    if (engine::GameObject* win = triggerWin.Get()) {
        win->SetActive(false);
    }
    indexStep = 0;
    // While the first-run tutorial is open, taps start switched off; FixedUpdate applies the same
    // rule again when RingStep returns true.
    canTap = IsShowTut();
    const bool hardMode = IsHardMode();
    const PlayWindows windows = WindowsFor(hardMode);
    // The three ranges share one value, which depends on hard mode; rangeThree is the one handed
    // to BuildNodeList below.
    rangeOne = rangeTwo = rangeThree = windows.range;
    if (engine::Transform* questions = parentTriggerQuestion.Get()) {
        questions->gameObject()->SetActive(false);
    }
    BuildRegistry();
    // An empty node list for now: the recording and home branches return with it, while a normal
    // play replaces it further down.
    judge.SetUp(listTimeStep, {}, windows.ofset);
    if (links.isRecord) {
        return;
    }
    if (isInHome) {
        StartGame();
        if (engine::AudioSource* source = audioSource.Get()) {
            source->SetVolume(0.0f);
        }
        return;
    }
    // One flag for each step time. A step missing from the registry counts as having no circle
    // point, so the flags stay aligned with listTimeStep.
    std::vector<bool> circlePoints(listTimeStep.size(), false);
    for (std::size_t i = 0; i < listTimeStep.size(); ++i) {
        StepController* step = dictionaryController
                                   ? dictionaryController->GetStepControllerScript(static_cast<int>(i))
                                   : nullptr;
        circlePoints[i] = step != nullptr && step->circlePoint;
    }
    judge.SetUp(listTimeStep, BuildNodeList(listTimeStep, circlePoints, customLevel, hardMode, rangeThree),
                windows.ofset);
    // Must follow the second SetUp: before it the judge holds the empty node list and the maximum
    // would be worked out from that.
    if (links.setMaxScore) {
        links.setMaxScore(judge.nodeCount() * kMaxScorePerNode);
    }
    FrameBall();
}

void LevelController::FrameBall() {
    // A cut-scene drives the camera itself.
    engine::FollowCamera* camera = followCamera.Get();
    if (isInHome || cutScene || camera == nullptr || !ball) {
        return;
    }
    // Adds the ball only to an empty target list, so targets set beforehand are kept. StartGame
    // makes the same test, and so the ball is not added twice.
    if (camera->TargetCount() == 0) {
        camera->AddCameraTarget(ball.Get());
    }
    // The countdown already shows the track where the ball starts, not
    // wherever the camera was left.
    camera->CenterOnTargets();
}

// Pairs steps with times by position: child i of parentBac is step i and lights at
// listTimeStep[i]. With 10 times and 12 children, the last two children are not registered. A time
// whose child is missing or has no StepController is logged and left out, and lookups for that
// index then give null.
void LevelController::BuildRegistry() {
    DictionaryController* registry = dictionaryController.Get();
    engine::Transform* steps = parentBac.Get();
    if (registry == nullptr || steps == nullptr) {
        engine::Debug::LogError(
            fmt::format("LevelController: no step parent or registry (level '{}'); the level has no steps",
                        gameObject()->name));
        return;
    }
    for (int i = 0; i < static_cast<int>(listTimeStep.size()); ++i) {
        StepController* step =
            i < steps->childCount() ? steps->GetChild(i)->GetComponent<StepController>() : nullptr;
        if (step == nullptr) {
            engine::Debug::LogError(
                fmt::format("LevelController: step {} has no StepController (level '{}'); step skipped", i,
                            gameObject()->name));
            continue;
        }
        registry->addToDicStepController(i, step);
        if (RingZoom* ring = step->ringroom.Get()) {
            registry->addToDicRingZoom(i, ring);
        }
    }
}

// Dresses steps, tubes and ball in the player's chosen skins. Without a player state the steps and
// the ball take skin 0 and the tubes keep the look they were built with.
void LevelController::SetUp() {
    const int stepSkin = GameData::IsInstanceValid() ? GameData::Instance()->StepSelectedID() : 0;
    const int ballSkin = GameData::IsInstanceValid() ? GameData::Instance()->SkinSelectedID() : 0;
    const bool isDark = typeMode == Mode::Dark;
    // Without the content registry the level keeps the looks it was built with.
    GameConfig* config = Config();
    if (config == nullptr) {
        return;
    }
    if (engine::Transform* steps = parentBac.Get()) {
        const std::shared_ptr<engine::Material> material =
            isDark ? config->GetStepMaterial(stepSkin) : config->GetStepLightMaterial(stepSkin);
        // Goes through the children rather than the registry, which Start fills only after this
        // call. Steps beyond the last step time are dressed too.
        for (int i = 0; i < steps->childCount(); ++i) {
            if (StepController* step = steps->GetChild(i)->GetComponent<StepController>()) {
                step->SetUp1(stepSkin, material);
            }
        }
    }
    if (GameData::IsInstanceValid()) {
        const int tubeSkin = GameData::Instance()->TubeSelectedID();
        for (const engine::Ref<LineController>& segment : listLineController) {
            if (LineController* tube = segment.Get()) {
                tube->SetSplineSkinID(tubeSkin);
            }
        }
    }
    if (engine::MeshRenderer* ballRenderer = meshBall.Get()) {
        if (std::shared_ptr<engine::Material> material = config->GetSkinMaterial(ballSkin)) {
            ballRenderer->SetSharedMaterial(std::move(material));
        }
    }
    // Child 0 of the ball has to be its light: the level builder creates it before the trail, and
    // a different order there would leave the light unset here.
    if (engine::Transform* ballTransform = ball.Get();
        ballTransform != nullptr && ballTransform->childCount() > 0) {
        if (engine::Light* glow = ballTransform->GetChild(0)->GetComponent<engine::Light>()) {
            glow->color = config->GetSkinColorLight(ballSkin);
            glow->intensity = isDark ? kBallLightIntensity : 0.0f;
        }
    }
}

// Counts the play and resets its tracking only when a start listener is linked. Then two
// coroutines run side by side: one starts the clock and the song, the other sets startGame.
// FixedUpdate returns until startGame is set, so the clock does not advance before the ball's
// delay is over.
void LevelController::StartGame() {
    if (links.onStartGame) {
        links.onStartGame();
        if (GameData::IsInstanceValid()) {
            GameData* data = GameData::Instance();
            // Raised before the property is sent, so the number reported includes this play.
            data->SetPlayCount(engine::Mathf::IncrementCapped(data->PlayCount()));
            TrackingManagerCustom::SetUserProperties(TrackingManagerCustom::UserProperties::current_level,
                                                     std::to_string(data->PlayCount()));
        }
        ResetParamTracking();
        TrackingManagerCustom::TrackingLevelStart();
    }
    // Starts the clock below zero to give the first node its lead-in. A lead-in of 1.5 s sets it
    // to -1.5: until it reaches 0 the ball waits at the start of its path and the song is held
    // back. Without nodes there is nothing to lead in to and the clock keeps its value.
    if (!isInHome && !links.isRecord && judge.nodeCount() > 0) {
        clock.timeOnSet = -LeadInSec(judge.NodeTime(0));
    }
    // The coroutines hold the level through a Ref and test it after their waits, since the level
    // may be destroyed while they are suspended.
    engine::Ref<LevelController> self(this);
    const float step = engine::Time::fixedDeltaTime();
    StartCoroutine([self, step]() -> engine::Routine {
        // The offset counts fixed steps, not seconds: 25 with a fixed step of 0.02 s waits 0.5 s.
        co_await engine::WaitForSeconds(step * (self ? self->ofsetMusic : 0.0f));
        if (!self) {
            co_return;
        }
        self->clock.isRunTimeOnSet = true;
        if (engine::Time::timeScale() != 0.0f) {
            self->SetTimeAudio();
        }
        if (LevelCutscene* cutscene = self->cutScene.Get()) {
            // Listeners hold the level weakly: the cut-scene may outlive it.
            cutscene->CutsceneStarted += [self](engine::Cutscene& started) {
                if (LevelController* level = self.Get()) {
                    level->UpdateRenderCamera(started);
                }
            };
            cutscene->CutsceneStopped += [self](engine::Cutscene& stopped) {
                if (LevelController* level = self.Get()) {
                    level->UpdateGameCamera(stopped);
                }
            };
            // A lead-in holds back the cut-scene as it does the song. The wait also ends when the
            // level is gone, as the clock could then no longer be read; the test below leaves the
            // coroutine in that case.
            co_await engine::WaitUntil([self] { return !self || self->ClockNow() >= 0.0; });
            co_await engine::WaitForSeconds(kCutsceneDelaySec);
            if (!self || !self->cutScene) {
                co_return;
            }
            self->cutScene->Play();
            self->FieldCam(kCutsceneFieldOfView);
        }
    });
    StartCoroutine([self, step]() -> engine::Routine {
        co_await engine::WaitForSeconds(step * (self ? self->ofsetBall : 0.0f));
        if (self) {
            self->startGame = true;
        }
    });
    // A cut-scene drives the camera itself.
    if (!isInHome && !cutScene) {
        // The target list is still empty here if FrameBall had no follow camera in Start, for
        // instance because it was handed over later.
        engine::FollowCamera* camera = followCamera.Get();
        if (camera != nullptr && camera->TargetCount() == 0 && ball) {
            camera->AddCameraTarget(ball.Get());
        }
    }
}

// Runs when the cut-scene starts: the screens' canvas goes to renderCamera and the "Default"
// sorting layer. UpdateGameCamera moves it back to the game camera and the "UI" layer when the
// cut-scene stops.
void LevelController::UpdateRenderCamera(engine::Cutscene&) {
    engine::Canvas* canvas = MainCanvas();
    if (canvas == nullptr) {
        return;
    }
    canvas->worldCamera = renderCamera;
    canvas->sortingLayerName = "Default";
    canvas->planeDistance = 1.0f;
}

void LevelController::UpdateGameCamera(engine::Cutscene&) {
    // The follow camera is handed over by the play scene's controller: without
    // it the level runs outside a play and has no game camera to go back to.
    engine::FollowCamera* follow = followCamera.Get();
    engine::Canvas* canvas = MainCanvas();
    if (canvas == nullptr || follow == nullptr) {
        return;
    }
    canvas->worldCamera = follow->GameCamera();
    canvas->sortingLayerName = "UI";
    canvas->planeDistance = 1.0f;
}

// Sets the main camera to the cut-scene's opening shot with a field of view of x degrees. The
// cut-scene is already playing by then, and it goes on without the shot when the shot or the
// camera component is missing.
void LevelController::FieldCam(int x) {
    LevelCutscene* cutscene = cutScene.Get();
    engine::GameObject* shot = cutscene != nullptr ? cutscene->camshot.Get() : nullptr;
    if (shot == nullptr) {
        return; // addcam has said why
    }
    engine::Camera* camera = engine::Camera::main();
    CutsceneGameCamera* gameCamera = camera != nullptr ? camera->GetComponent<CutsceneGameCamera>() : nullptr;
    if (gameCamera == nullptr) {
        engine::Debug::LogError(fmt::format("LevelController: no main camera with a CutsceneGameCamera "
                                            "(level '{}'); the cut-scene opens without its shot",
                                            gameObject()->name));
        return;
    }
    gameCamera->InitCam(shot->transform()->localPosition(), static_cast<float>(x));
}

// Starts the song at the clock's time or notes that it is due later. At a clock of -1.5 it only
// sets isSongDue; Update calls it again once the clock has reached 0, and that call clears the
// flag and plays. A source without a clip is left alone.
void LevelController::SetTimeAudio() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr || !source->clip()) {
        return;
    }
    // In the lead-in the song has not begun: it starts when the clock reaches 0.
    const double now = ClockNow();
    isSongDue = now < 0.0;
    if (isSongDue) {
        return;
    }
    // Seeded from the sound device once per level object; later calls keep the state songSync has
    // reached.
    if (!isSyncSeeded) {
        songSync.Reset(engine::AudioSystem::DevicePaceRatio());
        isSyncSeeded = true;
    }
    // The clock counts from the last fixed step, a part of a step ago, and the
    // sound card plays what it is given only from its next block: the song
    // starts where the clock will be by then, so that the two agree from the
    // first beat.
    SetSongTime(*source, now);
    source->Play();
}

// Seeks to where the clock will be when the sound card takes its next block. At clock 10 s, with
// the block 0.02 s away and time scale 1, the song is set to 10.02 s; at time scale 0.5 it is
// 10.01 s. The frame is noted so that KeepSongOnClock does not compare a position that is not
// heard yet.
void LevelController::SetSongTime(engine::AudioSource& source, double clockSec) {
    const double lead = engine::AudioSystem::SecondsUntilNextBlock() * engine::Time::timeScale();
    source.SetTime(static_cast<float>(clockSec + lead));
    if (lead > 0.0) {
        songSetAheadFrame = engine::Time::frameCount();
    }
}

bool LevelController::IsSongSetAheadThisFrame() const {
    return songSetAheadFrame == engine::Time::frameCount();
}

// Gives the clock at this instant rather than at the last fixed step. Within a fixed step nothing
// is added. Elsewhere it adds the time that fixed steps have not yet used and the real time since
// the frame began, the latter scaled: 0.012 s pending and 0.004 s elapsed at time scale 0.5 make
// 0.014 s.
double LevelController::ClockNow() const {
    if (engine::Time::inFixedTimeStep()) {
        return clock.Now(0.0, engine::Time::timeScale());
    }
    // The frame's times describe its start; the song is heard at this instant.
    const float timeScale = engine::Time::timeScale();
    return clock.Now(engine::Time::pendingFixedTime() + engine::Time::realtimeSinceFrameStart() * timeScale,
                     timeScale);
}

// Matches the conditions under which FixedUpdate goes on advancing the clock. The two must stay in
// agreement: if this stayed true after the clock had stopped, the song would be steered towards a
// time that stands still.
bool LevelController::IsClockRunning() const {
    const bool isAllLit = indexStep >= static_cast<int>(listTimeStep.size());
    return startGame && clock.isRunTimeOnSet && !(isAllLit && judge.IsAllResolved());
}

// Holds the song to the clock frame by frame, by a change of pitch or, when songSync asks for it,
// by a seek. The clock is the reference: the song is moved to fit it, not the other way round.
void LevelController::KeepSongOnClock() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr || !source->clip()) {
        return;
    }
    // Without a sound device the song stands still: there is nothing heard to
    // steer, and seeking it after the clock would only repeat (the runtime
    // has already said the game plays silent).
    const engine::AudioDevice* output = engine::AudioSystem::device();
    // Steering needs a time scale within 0.01 of normal speed, so slow motion at 0.5 lets the song
    // go. A home level is not steered at all.
    const bool steer = !isInHome && IsClockRunning() && source->isPlaying() && output != nullptr &&
                       output->isOpen() && std::fabs(engine::Time::timeScale() - 1.0f) < 0.01f;
    if (!steer) {
        // Slow motion, pauses and the end of the clock: the song goes at its own
        // speed, and is put back on the clock where play resumes.
        if (isSongSteered) {
            source->SetPitch(1.0f);
            isSongSteered = false;
        }
        return;
    }
    if (IsSongSetAheadThisFrame()) {
        // Not heard yet: the card plays it from its next block.
        return;
    }
    // Compares what is heard now with the clock at the same instant. Using the clock of the last
    // fixed step here would show the song ahead by up to a frame or a step.
    const SongSync::Correction correction =
        songSync.Update(source->audibleTime(), ClockNow(), engine::Time::unscaledDeltaTime());
    // The logged figure is positive when the song is ahead: heard at 10.25 s with a seek to 10.0 s
    // gives 250 ms. It is worked out before the seek, which changes the song's position.
    if (correction.seekTo) {
        engine::Debug::LogWarning(
            fmt::format("LevelController: the song was {} ms off the clock; set back on it",
                        static_cast<int>((source->audibleTime() - *correction.seekTo) * 1000.0)));
        SetSongTime(*source, *correction.seekTo);
    }
    source->SetPitch(correction.pitch);
    isSongSteered = true;
}

// Sends the song to the mixer group that the music speaker uses. Without an audio player or a
// speaker the source keeps its own output.
void LevelController::SetUpAudio() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr || !Varnel::Audio::AudioPlayer::IsInstanceValid()) {
        return;
    }
    if (engine::AudioSource* speaker = Varnel::Audio::AudioPlayer::Instance()->musicSpeaker.Get()) {
        source->SetOutputAudioMixerGroup(speaker->outputAudioMixerGroup());
    }
}

// One tick goes in a fixed order: clock, step lighting, ball, rings. isAllLit is taken before the
// lighting, so the tick that lights the last step still places the ball on its path, and the next
// tick frees it.
void LevelController::FixedUpdate() {
    if (!startGame) {
        return;
    }
    if (BallBody* body = rgb.Get()) {
        body->useGravity = true;
    }
    const int stepCount = static_cast<int>(listTimeStep.size());
    const bool isAllLit = indexStep >= stepCount;
    // After the last step the ball flies on its own, but the clock keeps the
    // last rings' timing until every node is settled.
    if (isAllLit) {
        FreeBall();
        if (judge.IsAllResolved()) {
            return;
        }
    }
    judge.useRevive = UseRevive();
    clock.Advance(engine::Time::fixedDeltaTime(), engine::Time::timeScale());
    DictionaryController* registry = dictionaryController.Get();
    // Testing isAllLit first keeps indexStep inside the list. At most one step lights per tick:
    // with times 1.00 and 1.01 and the clock at 1.02, the second lights on the next tick. With an
    // empty registry nothing lights and indexStep does not move.
    if (!isAllLit && clock.timeOnSet >= listTimeStep[static_cast<std::size_t>(indexStep)] &&
        registry != nullptr && !registry->transformToStepControllerScript.empty()) {
        if (typeMode == Mode::Dark) {
            LightOn(indexStep, Varnel::Utility::GetRandom(indexStep % 2 == 1 ? listColorHot : listColorCold));
        } else {
            FillCollor(indexStep);
        }
        ++indexStep;
    }
    if (!isAllLit) {
        engine::LineRenderer* path = line.Get();
        const float fixedStep = engine::Time::fixedDeltaTime();
        // In the lead-in the ball waits at the start of its path.
        const float pathSec = std::max(0.0f, clock.timeOnSet);
        // The cast drops the fraction: 1.01 s at a fixed step of 0.02 s gives 50.
        index = static_cast<int>(pathSec / fixedStep);
        const std::optional<engine::Vector3> at =
            path != nullptr ? SamplePath(path->GetPositions(), pathSec, fixedStep, engine::Time::timeScale())
                            : std::nullopt;
        // Without a path, or without a point on it for this time, the ball is let go and the tick
        // ends.
        if (!at) {
            FreeBall();
            return;
        }
        if (engine::Transform* ballTransform = ball.Get()) {
            if (BallBody* body = rgb.Get()) {
                body->isPathDriven = true;
                // The velocity is the travel since the last tick divided by the fixed step: 0.1
                // units in 0.02 s is 5 units per second. Path points are local, so the parent
                // turns the travel into world space. The first tick has no earlier point and
                // leaves the velocity as it is.
                if (hasPathPosition) {
                    const engine::Vector3 delta = *at - lastPathPosition;
                    engine::Transform* parent = ballTransform->parent();
                    body->velocity =
                        (parent != nullptr ? parent->TransformVector(delta) : delta) * (1.0f / fixedStep);
                }
            }
            ballTransform->SetLocalPosition(*at);
            lastPathPosition = *at;
            hasPathPosition = true;
        }
    }
    if (links.isRecord) {
        return;
    }
    // The level passes itself for both callback arguments, so ring changes, expired rings and lost
    // lives arrive at the methods below while this call is still running.
    if (judge.RingStep(clock.timeOnSet, *this, *this)) {
        canTap = IsShowTut();
    }
}

// Hands the ball over from the path to its body. Clearing isPathDriven first makes this happen
// once: FixedUpdate calls it on each tick after the last step, and a repeat would overwrite the
// velocity that flight has since changed.
void LevelController::FreeBall() {
    BallBody* body = rgb.Get();
    if (body == nullptr || !body->isPathDriven) {
        return;
    }
    body->isPathDriven = false;
    // The ball leaves the path on a step, where the travel into it points
    // down: fly on with the travel out of it, so the flight follows the path's
    // run-out through the finish.
    engine::LineRenderer* path = line.Get();
    engine::Transform* ballTransform = ball.Get();
    if (path == nullptr || ballTransform == nullptr || !hasPathPosition) {
        return;
    }
    const float fixedStep = engine::Time::fixedDeltaTime();
    // After the last step this runs before the tick's Advance, so timeOnSet still belongs to
    // lastPathPosition and the difference covers one fixed step. Moving the call behind Advance
    // would double the distance and so the speed.
    const std::optional<engine::Vector3> next =
        SamplePath(path->GetPositions(), clock.timeOnSet + fixedStep, fixedStep, 1.0f);
    // The path ends here: the ball keeps the velocity of its last tick on it.
    if (!next) {
        return;
    }
    const engine::Vector3 delta = *next - lastPathPosition;
    engine::Transform* parent = ballTransform->parent();
    body->velocity = (parent != nullptr ? parent->TransformVector(delta) : delta) * (1.0f / fixedStep);
}

void LevelController::Update() {
    // startGame is part of the test so that the song does not begin before the ball is released,
    // nor after a loss during the lead-in.
    if (isSongDue && startGame && clock.isRunTimeOnSet && engine::Time::timeScale() != 0.0f &&
        ClockNow() >= 0.0) {
        SetTimeAudio();
    }
    // Comes before the startGame test, so that after a loss the song's pitch is still set back to
    // 1.
    KeepSongOnClock();
    if (!startGame) {
        return;
    }
    // Loops the home level: with idNodeEnd 40 it starts over once steps 0 to 39 are lit.
    // hasPathPosition is cleared because the jump back to the start would otherwise count as one
    // tick's travel and give a huge velocity. The song is not rewound.
    if (isInHome && indexStep >= idNodeEnd) {
        indexStep = 0;
        clock.timeOnSet = 0.0f;
        hasPathPosition = false;
        if (engine::Transform* ballTransform = ball.Get()) {
            ballTransform->SetPosition(engine::Vector3::zero());
        }
        if (BallBody* body = rgb.Get()) {
            body->velocity = engine::Vector3::zero();
            body->angularVelocity = engine::Vector3::zero();
        }
    }
    // Keys are read here and not in FixedUpdate: a press is reported for one frame, in which a
    // fixed step may run several times or not at all.
    if (!links.isRecord &&
        (engine::Input::GetKeyDown(engine::KeyCode::Z) || engine::Input::GetKeyDown(engine::KeyCode::M))) {
        ButtonDown();
    }
}

// Colours the step's model and shows its two glow sprites. In a home level the colour passed in is
// replaced by a random one, hot in hard mode and cold otherwise.
void LevelController::LightOn(int step, engine::Color _color) {
    if (isInHome) {
        _color = Varnel::Utility::GetRandom(IsHardMode() ? listColorHot : listColorCold);
    }
    StepController* controller =
        dictionaryController ? dictionaryController->GetStepControllerScript(step) : nullptr;
    if (controller == nullptr) {
        return;
    }
    if (engine::MeshRenderer* model = controller->meshModel.Get()) {
        const std::shared_ptr<engine::Material> material = model->material();
        material->SetColor(engine::Material::kColor, _color);
        material->SetColor(EmissionColor, _color * 3.0f);
        material->EnableKeyword("_EMISSION");
    }
    for (const engine::Ref<engine::SpriteRenderer>& glow : {controller->light1, controller->light2}) {
        if (engine::SpriteRenderer* sprite = glow.Get()) {
            // The sprites are built inactive; colouring them first means they do not appear in
            // another colour.
            sprite->color = engine::Color(_color.r, _color.g, _color.b, kStepGlowAlpha);
            sprite->gameObject()->SetActive(true);
        }
    }
}

// The light level's counterpart of LightOn: the model turns white, and neither its emission nor
// the glow sprites are touched.
void LevelController::FillCollor(int step) {
    StepController* controller =
        dictionaryController ? dictionaryController->GetStepControllerScript(step) : nullptr;
    if (controller == nullptr) {
        return;
    }
    if (engine::MeshRenderer* model = controller->meshModel.Get()) {
        model->material()->SetColor(engine::Material::kColor, HexToColor("#FFFFFF"));
    }
}

// Clears the tap counts alone; the miss list and revive data sent to tracking are cleared by
// ResetParamTracking.
void LevelController::ResetLevelDataCount() {
    judge.perfectCount = 0;
    judge.greatCount = 0;
    judge.missCount = 0;
}

// StartGame calls this before it reports the level start, so misses and revives of an earlier play
// do not carry over.
void LevelController::ResetParamTracking() {
    _reviveCount = 0;
    judge._totalMissNode = 0;
    judge._listMissNode.clear();
    _listRevive.clear();
}

void LevelController::ResetTutorial() {
    _slowedTutorial = false;
    _volumedTutorial = false;
}

void LevelController::DeactiveTrail() {
    if (engine::GameObject* trail = _trail.Get()) {
        trail->SetActive(false);
    }
}

// Each time is followed by a comma, the last one too: 1.5 and 2.25 give "1.5,2.25,".
void LevelController::CopyListToClipBoard() const {
    std::string text;
    for (const float time : listTimeStep) {
        text += fmt::format("{},", time);
    }
    engine::Clipboard::SetText(text);
}

// Writes one mark for each step time, in order. Three steps with a circle point on the second give
// "x,tap,x,"; a step missing from the registry counts as "x".
void LevelController::GetCurrentTap() const {
    std::string text;
    for (std::size_t i = 0; i < listTimeStep.size(); ++i) {
        const StepController* step = dictionaryController
                                         ? dictionaryController->GetStepControllerScript(static_cast<int>(i))
                                         : nullptr;
        text += step != nullptr && step->circlePoint ? "tap," : "x,";
    }
    engine::Clipboard::SetText(text);
}

// A child without a LineController still gets an entry, an empty Ref, so an index in the list is
// also the child's index. Code that reads the list has to test each entry. Calling this again
// rebuilds the list.
void LevelController::AddListSplinne() {
    listLineController.clear();
    engine::Transform* tubes = parentSpline.Get();
    if (tubes == nullptr) {
        return;
    }
    for (int i = 0; i < tubes->childCount(); ++i) {
        listLineController.emplace_back(tubes->GetChild(i)->GetComponent<LineController>());
    }
}

// Gives the other segments the body material of the first one and switches off their shadows.
// Child 0 is the body in the builder's order; the caps and the first segment itself are not
// changed.
void LevelController::AddMaterialLight() {
    if (listLineController.empty() || !listLineController.front()) {
        return;
    }
    engine::Transform* first = listLineController.front()->transform();
    engine::MeshRenderer* look =
        first->childCount() > 0 ? first->GetChild(0)->GetComponent<engine::MeshRenderer>() : nullptr;
    if (look == nullptr) {
        return;
    }
    for (std::size_t i = 1; i < listLineController.size(); ++i) {
        LineController* segment = listLineController[i].Get();
        if (segment == nullptr || segment->transform()->childCount() == 0) {
            continue;
        }
        if (auto* renderer = segment->transform()->GetChild(0)->GetComponent<engine::MeshRenderer>()) {
            renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
            renderer->SetSharedMaterial(look->sharedMaterial());
        }
    }
}

// Puts the first entry of listMatPerfect, the tube material in a built level, on child 0 of each
// step. That child is the plain pad, so the models of the other skins keep their material.
void LevelController::AddMaterialTube() {
    engine::Transform* steps = parentBac.Get();
    if (steps == nullptr || listMatPerfect.empty()) {
        return;
    }
    for (int i = 0; i < steps->childCount(); ++i) {
        engine::Transform* step = steps->GetChild(i);
        if (step->childCount() == 0) {
            continue;
        }
        if (auto* renderer = step->GetChild(0)->GetComponent<engine::MeshRenderer>()) {
            renderer->SetSharedMaterial(listMatPerfect.front());
        }
    }
}

// Adds a new shadow under every step on each call; it does not look for one added before.
void LevelController::AddShadowToStepLight() {
    engine::Transform* steps = parentBac.Get();
    if (steps == nullptr || !objShadow) {
        return;
    }
    for (int i = 0; i < steps->childCount(); ++i) {
        if (engine::GameObject* shadow = engine::Object::Instantiate(objShadow, steps->GetChild(i))) {
            shadow->transform()->SetLocalPosition(engine::Vector3(0.0f, -0.4f, 1.49f));
        }
    }
}

void LevelController::ButtonDown() {
    if (!canTap) {
        return;
    }
    // IsShowTut is false only when a player state exists, so GameData can be used below without
    // another test. The first accepted tap closes the tutorial and is then judged like any other.
    if (!IsShowTut()) {
        TrackingManagerCustom::TrackingGameScreenButtonClick(
            TrackingManagerCustom::ButtonName::BtnTapOn, TrackingManagerCustom::ScreenName::None,
            TrackingManagerCustom::ScreenName::None, 0, "None");
        GameData::Instance()->SetIsShowTut(true);
        if (links.onTutorialTap) {
            links.onTutorialTap();
        }
    }
    judge.useRevive = UseRevive();
    // Judged at the clock of the last fixed step, the same value RingStep works with, and not at
    // ClockNow.
    judge.Tap(clock.timeOnSet, *this, *this);
}

// A node's place in the judge's list is not its step index: if node 2 has nodeID 7, the burst and
// the result appear at step 7.
void LevelController::OnTapJudged(int node, TapResult result) {
    const int step = judge.listNode[static_cast<std::size_t>(node)].nodeID;
    ShowBurst(step);
    if (links.showTapResult) {
        links.showTapResult(result, RingPosition(step), judge._comboCount);
    }
    // A Perfect also adds to the player's stored count and leaves the trail on. Great and Miss
    // switch the trail off, and a Miss reports no score change and does not vibrate.
    switch (result) {
    case TapResult::Perfect:
        if (links.onScoreChanged) {
            links.onScoreChanged();
        }
        if (GameData::IsInstanceValid()) {
            GameData::Instance()->SetCountPerfect(
                engine::Mathf::IncrementCapped(GameData::Instance()->countPerfect()));
        }
        Vibrate(Varnel::HapticType::Hard);
        break;
    case TapResult::Great:
        if (links.onScoreChanged) {
            links.onScoreChanged();
        }
        Vibrate(Varnel::HapticType::Sort);
        DeactiveTrail();
        break;
    case TapResult::Miss:
        DeactiveTrail();
        break;
    }
}

void LevelController::OnRingExpired(int node) {
    if (links.showRingMiss) {
        links.showRingMiss(RingPosition(judge.listNode[static_cast<std::size_t>(node)].nodeID));
    }
}

void LevelController::OnLifeLost(int missOn, bool wasOverdrawn) {
    if (wasOverdrawn && links.hidePauseButton) {
        links.hidePauseButton();
    }
    if (links.loseLifeIcon) {
        links.loseLifeIcon(missOn);
    }
}

// The judge calls this from inside its own pass. Waiting for the next frame lets that pass finish
// before Lose stops the play and reads the judge's ring index for the checkpoint.
void LevelController::OnLivesEmpty() {
    StartCoroutine(DelayLose());
}

engine::Routine LevelController::DelayLose() {
    engine::Ref<LevelController> self(this);
    co_await engine::NextFrame();
    if (self) {
        self->Lose();
    }
}

// Stops the play and saves what Revive needs. With startGame false the clock, the steps and the
// rings stand still. The push comes before SaveStatus, so the saved velocity includes it.
void LevelController::Lose() {
    startGame = false;
    if (BallBody* body = rgb.Get()) {
        body->isPathDriven = false;
        const engine::Vector3 v = body->velocity;
        const float speed = v.magnitude();
        // Dividing by the speed keeps the direction, so the ball gains exactly kLossPush: (0, 0,
        // 10) becomes (0, 0, 15). A ball almost at rest has no usable direction, and the test also
        // prevents a division by zero.
        if (speed > 0.00001f) {
            body->velocity = v + v * (kLossPush / speed);
        }
    }
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Pause();
    }
    SaveStatus();
    canTap = false;
    ++_reviveCount;
    AppendListEntry(_listRevive, GetCheckPoint());
    TrackingManagerCustom::TrackingGameScreenAutoOpen(TrackingManagerCustom::ScreenName::PopupRevive,
                                                      TrackingManagerCustom::ScreenName::None, 0, "None", 0);
    if (links.openRevivePopup) {
        links.openRevivePopup();
    }
}

// Freezes the scene and stores it for PushStatus. The velocity is copied before the body becomes
// kinematic. The ball's position is stored in local space and the camera's in world space, and
// PushStatus must write them back in those same spaces.
void LevelController::SaveStatus() {
    if (LevelCutscene* cutscene = cutScene.Get()) {
        cutscene->Pause();
        status.timeCutScene = cutscene->time();
    }
    if (BallBody* body = rgb.Get()) {
        status.veloBall = body->velocity;
        body->isKinematic = true;
    }
    if (engine::Transform* ballTransform = ball.Get()) {
        status.posBall = ballTransform->localPosition();
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        status.posCam = camera->transform()->position();
    }
    // With its targets gone the follow camera no longer tracks the ball; PushStatus adds the ball
    // again.
    if (engine::FollowCamera* camera = followCamera.Get()) {
        camera->RemoveAllCameraTargets();
    }
}

int LevelController::GetCheckPoint() const {
    return CheckPointOf(judge.indexRing, judge.nodeCount());
}

// Takes up the play after a loss. The clock did not advance in the meantime, because FixedUpdate
// returns while startGame is false. canTap stays as Lose left it until RingStep next returns true.
// The last step calls pauseGame, after the saved state is back in place.
void LevelController::Revive() {
    if (engine::AudioSource* source = audioSource.Get(); source != nullptr && source->clip()) {
        source->Play();
    }
    startGame = true;
    isRevive = true;
    ResetMissOn();
    PushStatus();
    if (links.pauseGame) {
        links.pauseGame(true);
    }
}

// The icons and the judge's count are reset together, so the lives shown agree with the lives
// counted.
void LevelController::ResetMissOn() {
    if (links.resetLifeIcons) {
        links.resetLifeIcons();
    }
    judge.ResetMissOn();
}

// The counterpart of SaveStatus, and valid only after it, since it writes back whatever status
// holds.
void LevelController::PushStatus() {
    // Only a cut-scene that the loss paused goes on; one that had already
    // ended would otherwise start over from its first shot mid-song.
    if (LevelCutscene* cutscene = cutScene.Get();
        cutscene != nullptr && cutscene->state() == engine::Cutscene::State::Paused) {
        cutscene->SetTime(status.timeCutScene);
        cutscene->Play();
    }
    judge.HideRingsForRevive(*this);
    // isPathDriven is left false here; the next tick that places the ball on its path sets it
    // again and works out a new velocity from the last path point.
    if (BallBody* body = rgb.Get()) {
        body->isKinematic = false;
        body->velocity = status.veloBall;
    }
    if (engine::Transform* ballTransform = ball.Get()) {
        ballTransform->SetLocalPosition(status.posBall);
        if (engine::FollowCamera* camera = followCamera.Get()) {
            camera->AddCameraTarget(ballTransform);
        }
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->transform()->SetPosition(status.posCam);
    }
}

// The level may be destroyed during the wait, so the Ref is tested before Revive.
engine::Routine LevelController::DelayRevive() {
    engine::Ref<LevelController> self(this);
    co_await engine::WaitForSeconds(1.5f);
    if (self) {
        self->Revive();
    }
}

engine::Routine LevelController::DelayPause() {
    engine::Ref<LevelController> self(this);
    co_await engine::WaitForSeconds(0.1f);
    if (self && self->links.pauseGame) {
        self->links.pauseGame(true);
    }
}

void LevelController::ShowBurst(int step) {
    using Varnel::ObjectPool::PoolingManager;
    if (!PoolingManager::IsInstanceValid()) {
        return;
    }
    engine::Vector3 at = RingPosition(step);
    if (StepController* controller =
            dictionaryController ? dictionaryController->GetStepControllerScript(step) : nullptr) {
        // The builder creates a step's children as Model, Light1, Light2, Ring, Burst, so index 4
        // is the burst point. A step with fewer children shows the burst at its ring, or at the
        // world origin when it has no ring either.
        if (controller->transform()->childCount() > kBurstChild) {
            at = controller->transform()->GetChild(kBurstChild)->position();
        }
    }
    if (Varnel::ObjectPool::BasePooling* burst =
            PoolingManager::Instance()->GetObject(Varnel::ObjectPool::ePoolKey::BalloonExplosion, nullptr, at,
                                                  engine::Vector3(kBurstScale, kBurstScale, kBurstScale))) {
        burst->Disable(kBurstSec);
    }
}

// The ring methods below all go through this lookup. For a step without a ring the registry logs a
// warning and they do nothing or return a neutral value.
RingZoom* LevelController::Ring(int step) const {
    return dictionaryController ? dictionaryController->GetRingZoomScript(step) : nullptr;
}

// Tests the ring's own active flag, which OpenRing sets and ExpireRing and HideRing clear.
bool LevelController::IsRingShown(int step) const {
    const RingZoom* ring = Ring(step);
    return ring != nullptr && ring->gameObject()->activeSelf();
}

// A step without a ring gives the clear colour, which differs from the green and red that mark a
// ring here.
engine::Color LevelController::RingColor(int step) const {
    const RingZoom* ring = Ring(step);
    return ring != nullptr ? ring->color() : engine::Color::clear();
}

void LevelController::OpenRing(int step) {
    if (RingZoom* ring = Ring(step)) {
        // Set before the ring becomes active, so code that runs on activation already finds the
        // new value.
        ring->timeZoom = 1.0f;
        ring->gameObject()->SetActive(true);
    }
}

void LevelController::MarkRingGreen(int step) {
    if (RingZoom* ring = Ring(step)) {
        ring->SetColor(engine::Color::green(), kGlow);
    }
}

// Unlike HideRing, this also leaves the ring coloured red.
void LevelController::ExpireRing(int step) {
    if (RingZoom* ring = Ring(step)) {
        ring->SetColor(engine::Color::red(), kGlow);
        ring->gameObject()->SetActive(false);
    }
}

void LevelController::HideRing(int step) {
    if (RingZoom* ring = Ring(step)) {
        ring->gameObject()->SetActive(false);
    }
}

// In world space; a step without a ring gives the origin, so results shown for it appear there.
engine::Vector3 LevelController::RingPosition(int step) const {
    const RingZoom* ring = Ring(step);
    return ring != nullptr ? ring->transform()->position() : engine::Vector3::zero();
}
