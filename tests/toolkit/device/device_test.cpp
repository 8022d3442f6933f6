/*
 * Tests the frame counter component, which also sets the render scale from scene name and memory
 * size, and the helpers that turn UTF-8 text into UTF-16 bytes and back. The scale rule is checked
 * first as a plain function, then through a counter running in a loaded scene. The encoding tests
 * cover round trips as well as damaged input.
 */
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/render/render_settings.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"

#include "toolkit/device/encoding.h"
#include "toolkit/device/sc_fps_counter.h"

#include <gtest/gtest.h>

namespace {

TEST(SC_FPSCounter, RenderScaleFollowsMemoryInThe3DScenesOnly) {
    struct Case {
        const char* scene;
        int memoryMb;
        float expected;
    };
    // The memory sizes sit on both sides of each limit: up to 4000 gives 0.5, 4001 to 6000 gives
    // 0.65, and more gives full scale. "Home" and the lower-case "gameplay" keep 1.0, so the scene
    // name must match exactly.
    for (const Case& c :
         {Case{"GamePlay", 3000, 0.5f}, Case{"GamePlay", 4000, 0.5f}, Case{"GamePlay", 4001, 0.65f},
          Case{"GamePlay", 6000, 0.65f}, Case{"GamePlay", 6001, 1.0f}, Case{"RecordScene", 4000, 0.5f},
          Case{"EditScene", 5000, 0.65f}, Case{"Home", 4000, 1.0f}, Case{"gameplay", 4000, 1.0f}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.memoryMb));
        EXPECT_FLOAT_EQ(SC_FPSCounter::RenderScaleFor(c.scene, c.memoryMb), c.expected);
    }
}

TEST(SC_FPSCounter, SetsTheActiveSceneScaleOnItsFirstFrame) {
    engine::testing::World world;
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    for (const char* scene : {"GamePlay", "Home"}) {
        SCOPED_TRACE(scene);
        engine::SceneManager::RegisterScene(scene, [](engine::Scene) {
            engine::GameObject::Create("Counter")->AddComponent<SC_FPSCounter>();
        });
        // 0.3 is none of the scales in the table above, so a match after the step shows that the
        // counter wrote the value.
        engine::GraphicsSettings::currentRenderPipeline()->SetRenderScale(0.3f);
        engine::SceneManager::LoadScene(scene);
        world.Step();
        EXPECT_FLOAT_EQ(engine::GraphicsSettings::currentRenderPipeline()->renderScale(),
                        SC_FPSCounter::RenderScaleFor(scene, engine::SystemInfo::systemMemorySize()));
        auto* counter = engine::FindObjectOfType<SC_FPSCounter>();
        ASSERT_NE(counter, nullptr);
        // The first frame leaves a full interval on the countdown.
        EXPECT_FLOAT_EQ(counter->timeleft, counter->updateInterval);
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        EXPECT_EQ(counter->textStyle.fontSize, 40);
        EXPECT_TRUE(counter->textStyle.isBold);
    }
    world.ExpectNoErrors();
}

TEST(Encoding, TextBecomesLittleEndianUtf16AndBack) {
    EXPECT_EQ(Varnel::Encoding::GetBytes("A"), (std::vector<std::uint8_t>{0x41, 0x00}));
    EXPECT_EQ(Varnel::Encoding::GetBytes("\xE2\x82\xAC"),
              (std::vector<std::uint8_t>{0xAC, 0x20})); // euro sign
    // A character beyond the basic plane takes a surrogate pair.
    EXPECT_EQ(Varnel::Encoding::GetBytes("\xF0\x9F\x8E\xB5"),
              (std::vector<std::uint8_t>{0x3C, 0xD8, 0xB5, 0xDF}));
    for (const std::string text :
         {"", "Level 12", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t", "\xF0\x9F\x8E\xB5 ok"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Varnel::Encoding::GetString(Varnel::Encoding::GetBytes(text)), text);
    }
}

TEST(Encoding, BrokenInputIsReplacedOrRefused) {
    engine::LogCapture log;
    // Three bytes make one and a half units. The whole input is refused, including the valid "A"
    // at its start.
    EXPECT_EQ(Varnel::Encoding::GetString({0x41, 0x00, 0x42}), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not whole UTF-16 code units"), 1);
    // An unpaired surrogate and a stray UTF-8 byte become U+FFFD.
    EXPECT_EQ(Varnel::Encoding::GetString({0x00, 0xD8, 0x41, 0x00}), "\xEF\xBF\xBD"
                                                                     "A");
    // The stray byte becomes U+FFFD, which is stored low byte first as FD FF.
    EXPECT_EQ(Varnel::Encoding::GetBytes("\xFF"), (std::vector<std::uint8_t>{0xFD, 0xFF}));
}

} // namespace
