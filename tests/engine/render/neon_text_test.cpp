/*
 * Compares neon lettering prepared ahead of time with the same lettering drawn on demand, pixel by
 * pixel. PrepareNeonText orders a text in several colours, the first RenderNeonText call for a
 * colour takes the prepared piece, and the next call has to draw afresh.
 */
#include "engine/render/neon_text.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::RenderNeonText;
using engine::Texture2D;

// Every pixel of two textures, side by side.
void ExpectSamePixels(const Texture2D& drawn, const Texture2D& expected) {
    ASSERT_EQ(drawn.width(), expected.width());
    ASSERT_EQ(drawn.height(), expected.height());
    // Counting gives one failure with the size of the difference instead of one message per pixel.
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.GetPixelRgba(x, y) != expected.GetPixelRgba(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

} // namespace

TEST(NeonText, PreparedLetteringHasThePixelsOfLetteringDrawnInPlace) {
    engine::testing::World world;
    const Color pink = Color::FromBytes(255, 37, 242);
    const Color green = Color::FromBytes(40, 255, 110);
    struct Case {
        std::string text;
        int pixelSize;
    };
    for (const Case& c : {Case{"7", 48}, Case{"COMBO", 30}, Case{"GO!", 64}}) {
        SCOPED_TRACE(c.text);
        engine::PrepareNeonText(c.text, c.pixelSize, {pink, green});
        // Ordering the same piece again neither draws nor loses it.
        engine::PrepareNeonText(c.text, c.pixelSize, {green});
        // Green is taken first although pink was ordered first, so a piece must be found by its
        // colour and not by its place in the order.
        for (const Color& color : {green, pink}) {
            const std::shared_ptr<const Texture2D> prepared = RenderNeonText(c.text, color, c.pixelSize);
            // Taken once: the same call again draws it in place.
            const std::shared_ptr<const Texture2D> inPlace = RenderNeonText(c.text, color, c.pixelSize);
            ASSERT_TRUE(prepared && inPlace);
            // Two distinct textures show that the second call did not hand back the prepared one.
            ASSERT_NE(prepared, inPlace);
            ExpectSamePixels(*prepared, *inPlace);
        }
    }
}
