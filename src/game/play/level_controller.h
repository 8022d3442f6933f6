#pragma once

#include "engine/math/color.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "game/play/play_links.h"
#include "game/play/play_rules.h"
#include "game/play/song_clock.h"
#include "game/play/song_sync.h"
#include "game/play/tap_judge.h"
#include "toolkit/core/singleton_component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class Cutscene;
class FollowCamera;
class GameObject;
class LineRenderer;
class Light;
class Material;
class MeshRenderer;
class Template;
class Transform;
} // namespace engine
class BallBody;
class LevelCutscene;
class LineController;
class DictionaryController;
class RingZoom;

// Runs one song on one level: keeps the song clock, lights each step on its
// beat, moves the ball along its pre-computed path by the clock, opens each
// tap node's ring a second ahead, and judges taps and expired rings (see
// TapJudge). Lives, the loss and the revive live here too.
//
// The clock moves in fixed steps only; taps arrive between them, from the
// frame update (keys Z and M) and the tap button. Main thread only.
class LevelController : public SingletonComponent<LevelController>, private RingBoard, private JudgeListener {
public:
    enum class Mode { Light = 0, Dark = 1 };

    Mode typeMode = Mode::Dark;
    // The tube segments, in track order (AddListSplinne), and the next one
    // to colour by the timing demo.
    std::vector<engine::Ref<LineController>> listLineController;
    int indexLine = 0;
    // Tube materials for a well-timed segment (element 0 is the default one)
    // and for a failed one.
    std::vector<std::shared_ptr<engine::Material>> listMatPerfect;
    std::shared_ptr<engine::Material> matFail;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> ball;
    engine::Ref<BallBody> rgb;
    // The ball's path, one point per fixed step from song time 0.
    engine::Ref<engine::LineRenderer> line;
    int index = 0;
    std::vector<float> listTimeStep;
    engine::Ref<engine::Transform> parentTriggerQuestion;
    // Delays of the song start and of the ball start, in fixed steps.
    float ofsetMusic = 0.5f;
    float ofsetBall = 0.0f;
    bool canTap = false;
    bool isInHome = false;
    int idNodeEnd = 0;
    engine::Ref<engine::Transform> parentBac;
    engine::Ref<engine::MeshRenderer> meshBall;
    bool startGame = false;
    bool isRevive = false;
    static const int EmissionColor;
    static const int EmissionColor2;
    StatusGame status;
    float rangeOne = 0.8f;
    float rangeTwo = 0.8f;
    float rangeThree = 0.8f;
    engine::Ref<engine::GameObject> triggerWin;
    // The level's camera cut-scene; most levels have none.
    engine::Ref<LevelCutscene> cutScene;
    int _reviveCount = 0;
    bool _slowedTutorial = false;
    bool _volumedTutorial = false;
    float volume1 = 1.0f;
    bool customLevel = false;
    // What the screens draw with while the cut-scene plays.
    engine::Ref<engine::Camera> renderCamera;
    static const std::vector<engine::Color> listColorHot;
    static const std::vector<engine::Color> listColorCold;
    engine::Ref<DictionaryController> dictionaryController;
    engine::Ref<engine::GameObject> _trail;
    int indexStep = 0;
    std::string _listRevive;
    engine::Ref<engine::Transform> parentSpline;
    // Template of a step's shadow (AddShadowToStepLight).
    std::shared_ptr<const engine::Template> objShadow;
    // The play scene's follow camera, which the ball is added to and removed from.
    engine::Ref<engine::FollowCamera> followCamera;

    // Song clock, nodes, rings and judgement counts.
    SongClock clock;
    TapJudge judge;
    PlayLinks links;

    float TimeOnSet() const { return clock.timeOnSet; }
    // The song clock at this instant of the frame, between its fixed steps.
    double ClockNow() const;
    // The clock is moving (and the song, when it plays, is kept on it).
    bool IsClockRunning() const;
    // The song was set this frame where the clock will be when the sound card
    // next takes a block: until then its position is not yet heard, and says
    // nothing about the gap to the clock.
    bool IsSongSetAheadThisFrame() const;
    bool LevelTutorial() const { return _slowedTutorial; }
    int ComboCount() const { return judge._comboCount; }
    void SetComboCount(int value) { judge._comboCount = value; }
    int perfectCount() const { return judge.perfectCount; }
    int greatCount() const { return judge.greatCount; }
    int missCount() const { return judge.missCount; }
    int missOn() const { return judge.missOn; }
    const std::vector<NodeInfo>& listNode() const { return judge.listNode; }

    void SetUp();
    // Starts the song: the clock after ofsetMusic fixed steps, the ball
    // after ofsetBall. When the first node lies in the song's first second
    // the clock starts that much before song time 0 (see LeadInSec).
    void StartGame();
    // Puts the song back on the clock and plays it (after a pause); in the
    // lead-in before song time 0 it leaves the song to start at 0.
    void SetTimeAudio();
    // Routes the song through the music speaker's mixer group.
    void SetUpAudio();
    void LightOn(int step, engine::Color _color);
    void FillCollor(int step);
    // "#RRGGBB" (every '#' removed first); anything else logs an error and
    // gives white.
    static engine::Color HexToColor(std::string hex);
    // The cut-scene's started and stopped notices: the main canvas draws with
    // renderCamera while it plays and with the follow camera's game camera
    // again after it.
    void UpdateRenderCamera(engine::Cutscene& cutscene);
    void UpdateGameCamera(engine::Cutscene& cutscene);
    // Opens the cut-scene's shot: the main camera's CutsceneGameCamera moves to
    // the shot camera's local position with a field of view of x degrees.
    void FieldCam(int x);
    void ResetLevelDataCount();
    void ResetParamTracking();
    void ResetTutorial();
    void ActiveTrail() {}
    void DeactiveTrail();

    // Level authoring: collect the tube segments; give the caps of every
    // segment after the first the first one's look, without shadows; give
    // every step model the default tube material; put a shadow under every step.
    void AddListSplinne();
    void AddMaterialLight();
    void AddMaterialTube();
    void AddShadowToStepLight();
    // Level authoring: the step times to the clipboard, each followed by ","
    // ("0,0.58,1.16,"); and, per step, "tap," for a step marked as a tap
    // point, else "x,".
    void CopyListToClipBoard() const;
    void GetCurrentTap() const;

    // One tap.
    void ButtonDown();
    engine::Routine DelayLose();
    void Lose();
    void SaveStatus();
    int GetCheckPoint() const;
    // Restarts a lost play where it stopped, paused until the player continues.
    void Revive();
    void ResetMissOn();
    void PushStatus();
    engine::Routine DelayRevive();
    engine::Routine DelayPause();

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // RingBoard over the registry.
    bool IsRingShown(int step) const override;
    engine::Color RingColor(int step) const override;
    void OpenRing(int step) override;
    void MarkRingGreen(int step) override;
    void ExpireRing(int step) override;
    void HideRing(int step) override;
    // JudgeListener.
    void OnTapJudged(int node, TapResult result) override;
    void OnRingExpired(int node) override;
    void OnLifeLost(int missOn, bool wasOverdrawn) override;
    void OnLivesEmpty() override;

    void BuildRegistry();
    // Points the follow camera at the ball where it waits for the song.
    void FrameBall();
    void FreeBall();
    engine::Vector3 RingPosition(int step) const;
    RingZoom* Ring(int step) const;
    void ShowBurst(int step);
    // Steers the playing song onto the clock (see SongSync).
    void KeepSongOnClock();

    // Puts the song where the clock will be when the sound card plays what it
    // is given next, the clock being at clockSec now.
    void SetSongTime(engine::AudioSource& source, double clockSec);

    SongSync songSync;
    // The steering has been told the sound device's pace (at the song's first start).
    bool isSyncSeeded = false;
    // The frame in which the song was last set ahead of the clock, to the
    // card's next block.
    int songSetAheadFrame = -1;
    bool isSongSteered = false;
    // The song is to start when the clock, still in its lead-in, reaches 0.
    bool isSongDue = false;
    // Where the ball was at the last path step, for its velocity.
    engine::Vector3 lastPathPosition;
    bool hasPathPosition = false;
};
