/*
 * Plays the shrinking-square challenge over a placed level and checks what one press, or none,
 * does to the score, the current tube segment and the popup itself. Each case builds a fresh
 * scene, so no score or material carries over. The second test runs the same challenge on a level
 * with no segments, where it must still close.
 */
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"

#include "game/hud/gameplay_menu.h"
#include "game/hud/hud_links.h"
#include "game/play/line_controller.h"
#include "game/popups/demo_game_play2.h"
#include "toolkit/pool/pooling_manager.h"

#include <gtest/gtest.h>

#include "popup_scene.h"

namespace popuptest {
namespace {

// Returns the shared material of the segment's first child, so the tests can compare it with
// matFail by pointer. The index must lie within listLineController.
std::shared_ptr<engine::Material> SegmentMaterial(LevelController& level, int index) {
    LineController* line = level.listLineController[static_cast<std::size_t>(index)].Get();
    return line->transform()->GetChild(0)->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial();
}

TEST(DemoGamePlay2, JudgesThePressByTheSquaresColourAndMovesToTheNextSegment) {
    struct Case {
        const char* name;
        double pressAtSec; // below 0: no press
        int lowestPoints;
        int highestPoints;
        bool isSuccess;
    };
    // The two point ranges meet without overlapping, 50 to 219 and 220 to 419, so the points alone
    // tell a yellow press from a green one.
    for (const Case& c : {Case{"red", 0.2, 0, 0, false}, Case{"yellow", 0.6, 50, 219, true},
                          Case{"green", 1.0, 220, 419, true}, Case{"too late", -1.0, 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        PopupScene scene;
        engine::GameObject::Create("PoolingManager")->AddComponent<Varnel::ObjectPool::PoolingManager>();
        LevelController* level = scene.PlaceLevel(6, 3);
        HudLinks::ConnectHud(level->links);
        // A material of its own for failure lets the pointer comparisons below tell a failed
        // segment from an untouched one.
        level->matFail = engine::Material::Create("Neon", "Fail");
        auto* menu = scene.Push<GameplayMenu>(eUIName::GamePlayMenu);
        ASSERT_NE(menu, nullptr);
        scene.Frames(1);
        const int scoreBefore = menu->score();
        // The middle one of three segments, so there is a neighbour on each side that must keep
        // its material.
        level->indexLine = 1;

        auto* demo = scene.Push<DemoGamePlay2>(eUIName::DemoGamePlay2);
        ASSERT_NE(demo, nullptr);
        if (c.pressAtSec >= 0.0) {
            scene.Seconds(c.pressAtSec);
            demo->btnAttack->Press();
        } else {
            // The two waits bracket the time-out: still open at 1.2 s, closed by 1.4 s.
            scene.Seconds(1.2);
            EXPECT_TRUE(scene.IsShowing(eUIName::DemoGamePlay2)) << "the square is still shrinking";
            EXPECT_EQ(level->indexLine, 1);
            scene.Seconds(0.2);
        }
        EXPECT_FALSE(scene.IsShowing(eUIName::DemoGamePlay2));
        EXPECT_EQ(level->indexLine, 2);
        const int points = menu->score() - scoreBefore;
        EXPECT_GE(points, c.lowestPoints);
        EXPECT_LE(points, c.highestPoints);
        // Checks both directions: a failed case must carry matFail, and a successful one must not.
        EXPECT_EQ(SegmentMaterial(*level, 1) == level->matFail, !c.isSuccess);
        EXPECT_NE(SegmentMaterial(*level, 0), level->matFail) << "only the segment at indexLine";
        EXPECT_NE(SegmentMaterial(*level, 2), level->matFail);
    }
}

TEST(DemoGamePlay2, ALevelWithoutSegmentsStillClosesTheChallenge) {
    PopupScene scene;
    scene.world.AllowError("LevelControlleris Null");
    LevelController* level = scene.PlaceLevel(6, 0);
    auto* demo = scene.Push<DemoGamePlay2>(eUIName::DemoGamePlay2);
    scene.Seconds(0.9);
    demo->btnAttack->Press();
    EXPECT_FALSE(scene.IsShowing(eUIName::DemoGamePlay2));
    EXPECT_EQ(level->indexLine, 1);
    // The missing segment is reported once as a warning, while the index still ends at 1.
    EXPECT_EQ(scene.world.log().Count(engine::LogLevel::Warning, "no tube segment"), 1);
}

} // namespace
} // namespace popuptest
