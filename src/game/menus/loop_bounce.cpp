/*
 * Spins a ball and hops it along a row of tubes, lap after lap, until the ball or the tubes are
 * gone. Start records the ball's resting position, makes sure a hop height exists and launches the
 * Hops coroutine, while Update turns the ball on its own. Hops advances the tube and height
 * indices only after a landing.
 */
#include "game/menus/loop_bounce.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"

#include "toolkit/general/math2d_ults.h"

#include <algorithm>

namespace {

// A peak at the landing height itself still lands; a little above keeps the arc visible.
constexpr float kPeakMargin = 0.05f;
constexpr float kDefaultHeight = 1.0f;

} // namespace

// Counts live tubes up to the first gap: if tube 4 is gone the result is 4, even when tube 5
// exists. Hops may therefore use any index below the result.
int LoopBounce::TubeCount() const {
    int live = 0;
    for (int i = 0; i < static_cast<int>(listTubeInHome.size()) && i < kTubesUsed; ++i)
        if (listTubeInHome[static_cast<std::size_t>(i)])
            live = i + 1;
        else
            break;
    return live;
}

void LoopBounce::Start() {
    engine::Transform* ball = ballInHome.Get();
    if (ball == nullptr)
        return;
    oldPos = ball->position();
    if (TubeCount() < kTubesUsed)
        engine::Debug::LogWarning("LoopBounce: fewer than 12 tubes; the ball hops over the ones there are");
    // The list must not stay empty, since Hops clamps its height index to size - 1.
    if (listHeightStep.empty()) {
        engine::Debug::LogWarning("LoopBounce: no hop heights; every hop rises 1");
        listHeightStep.push_back(kDefaultHeight);
    }
    if (TubeCount() > 0)
        StartCoroutine(Hops());
}

void LoopBounce::Update() {
    if (engine::Transform* ball = ballInHome.Get()) {
        engine::Vector3 euler = ball->localEulerAngles();
        euler.z += kSpinDegPerSec * engine::Time::deltaTime();
        ball->SetLocalEulerAngles(euler);
    }
}

engine::Routine LoopBounce::Hops() {
    while (true) {
        engine::Transform* ball = ballInHome.Get();
        // Counted anew for each hop, as tubes can vanish during a flight; the clamp then falls
        // back to the last live one.
        const int tubes = TubeCount();
        if (ball == nullptr || tubes == 0)
            co_return;
        index = std::clamp(index, 0, tubes - 1);
        indexHeight = std::clamp(indexHeight, 0, static_cast<int>(listHeightStep.size()) - 1);
        const engine::Vector3 start = ball->position();
        const engine::Vector3 end = listTubeInHome[static_cast<std::size_t>(index)]->transform()->position() +
                                    engine::Vector3(0, kLandingRise, 0);
        // The peak must clear both ends. From y 0 to y 2 with a height of 1, it is max(1, 2.05) =
        // 2.05.
        const float peak = std::max(start.y + listHeightStep[static_cast<std::size_t>(indexHeight)],
                                    std::max(start.y, end.y) + kPeakMargin);
        bool isLanded = false;
        co_await Math2DUlts::JumpToHeight(ball, start, end, peak, kGravityScale,
                                          [&isLanded] { isLanded = true; });
        // A jump that ended without landing is tried again from where the ball is now. Waiting a
        // frame keeps the retry from looping without a pause.
        if (!isLanded) {
            co_await engine::NextFrame{};
            continue;
        }
        ++hopCount;
        ++index;
        ++indexHeight;
        if (indexHeight >= static_cast<int>(listHeightStep.size()))
            indexHeight = 0;
        // Heights restart with the tubes, so each full lap repeats the same pattern even when the
        // two counts differ.
        if (index >= tubes) {
            index = 0;
            indexHeight = 0;
            if (engine::Transform* live = ballInHome.Get())
                live->SetPosition(oldPos);
        }
    }
}
