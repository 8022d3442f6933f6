#include "engine/render/neon_text.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::CoverageMask;
using engine::NeonFilter;

// Plain versions, one pixel at a time with every read bounds-checked: slow,
// but plainly right.
float ReadOrZero(const CoverageMask& mask, int x, int y) {
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
        return 0.0f;
    return mask.at(x, y);
}

CoverageMask PlainDilate(const CoverageMask& in, int radius) {
    CoverageMask out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    best = std::max(best, ReadOrZero(in, x + dx, y + dy));
            out.at(x, y) = best;
        }
    return out;
}

// One box pass along x or y as a running sum down each line: add the value
// entering the window, less the one leaving it.
CoverageMask PlainBoxPass(const CoverageMask& in, int radius, bool alongX) {
    CoverageMask out = in;
    const int length = alongX ? in.width : in.height;
    const int lines = alongX ? in.height : in.width;
    const float window = static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto read = [&](int i) { return alongX ? ReadOrZero(in, i, line) : ReadOrZero(in, line, i); };
        float sum = 0.0f;
        for (int k = -radius; k <= radius; ++k)
            sum += read(k);
        for (int i = 0; i < length; ++i) {
            (alongX ? out.at(i, line) : out.at(line, i)) = sum / window;
            sum += read(i + radius + 1) - read(i - radius);
        }
    }
    return out;
}

CoverageMask PlainBlur(CoverageMask mask, int radius) {
    for (int round = 0; round < 3; ++round)
        mask = PlainBoxPass(PlainBoxPass(mask, radius, true), radius, false);
    return mask;
}

// Coverage as the text renderer gives it: steps of 1/255, with runs of empty
// and of solid pixels.
CoverageMask Lettering(int width, int height, unsigned seed) {
    CoverageMask mask{width, height, std::vector<float>(static_cast<std::size_t>(width * height))};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(-200, 455);
    for (float& value : mask.values)
        value = static_cast<float>(std::clamp(level(random), 0, 255)) / 255.0f;
    return mask;
}

void ExpectSameFloats(const CoverageMask& actual, const CoverageMask& expected) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    ASSERT_EQ(actual.values.size(), expected.values.size());
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            ASSERT_EQ(actual.at(x, y), expected.at(x, y)) << "at (" << x << ", " << y << ")";
}

struct Shape {
    int width;
    int height;
};

// Single pixels and one-pixel lines, sizes off the multiples of four, a mask
// wider than one 32-pixel tile, and masks narrower than the larger radii.
const Shape kShapes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {4, 4}, {5, 7}, {13, 6}, {37, 11}};
const int kRadii[] = {0, 1, 2, 3, 6, 20};

TEST(NeonFilter, DilateMatchesThePlainSquareMaximum) {
    unsigned seed = 1;
    for (const Shape& shape : kShapes)
        for (int radius : kRadii) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " radius " +
                         std::to_string(radius));
            const CoverageMask mask = Lettering(shape.width, shape.height, seed++);
            ExpectSameFloats(NeonFilter::Dilate(mask, radius), PlainDilate(mask, radius));
        }
}

// The same floats, not merely close ones: the lettering must come out as the
// same bytes it always has.
TEST(NeonFilter, BlurMatchesThePlainRunningSumsToTheLastBit) {
    unsigned seed = 100;
    for (const Shape& shape : kShapes)
        for (int radius : kRadii) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " radius " +
                         std::to_string(radius));
            const CoverageMask mask = Lettering(shape.width, shape.height, seed++);
            ExpectSameFloats(NeonFilter::Blur(mask, radius), PlainBlur(mask, radius));
        }
}

// One lit pixel: three box rounds of radius 1 spread it along each axis as
// 1 3 6 7 6 3 1 over 27, so the square holds their products over 27 * 27.
TEST(NeonFilter, BlurSpreadsAPointAsThreeBoxRoundsAlongEachAxis) {
    CoverageMask point{9, 9, std::vector<float>(81, 0.0f)};
    point.at(4, 4) = 1.0f;
    const CoverageMask blurred = NeonFilter::Blur(point, 1);
    const float spread[9] = {0, 1, 3, 6, 7, 6, 3, 1, 0};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_NEAR(blurred.at(x, y), spread[x] * spread[y] / 729.0f, 1e-6f) << x << ", " << y;
}

TEST(NeonFilter, EmptyMaskStaysEmpty) {
    const CoverageMask empty;
    for (int radius : {0, 3}) {
        EXPECT_TRUE(NeonFilter::Dilate(empty, radius).values.empty());
        EXPECT_TRUE(NeonFilter::Blur(empty, radius).values.empty());
    }
}

void ExpectSamePixels(const engine::Texture2D& actual, const engine::Texture2D& expected) {
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.GetPixelRgba(x, y), expected.GetPixelRgba(x, y))
                << "at (" << x << ", " << y << ")";
}

// Only the shapes of the lettering made last are kept: lettering whose shape
// was let go and is made again comes out as the same bytes as while it was
// kept, and the shape of one text never stands in for another size.
TEST(RenderNeonText, LetteringIsTheSameWhetherItsShapeWasKeptOrMadeAgain) {
    const engine::Color green(0.2f, 1.0f, 0.4f, 1.0f);
    const engine::Color pink(1.0f, 0.2f, 0.6f, 1.0f);
    const auto first = engine::RenderNeonText("7", green, 100);
    const auto kept = engine::RenderNeonText("7", pink, 100);
    ASSERT_TRUE(first && kept);
    const auto larger = engine::RenderNeonText("7", pink, 120);
    ASSERT_TRUE(larger);
    EXPECT_GT(larger->height(), kept->height());

    // Large lettering, more than the kept shapes hold, pushes the "7" out.
    for (int size = 200; size <= 300; size += 20)
        ASSERT_TRUE(engine::RenderNeonText("WWWW", green, size));
    const auto madeAgain = engine::RenderNeonText("7", pink, 100);
    ASSERT_TRUE(madeAgain);
    ExpectSamePixels(*madeAgain, *kept);
    EXPECT_NE(first->GetPixelRgba(first->width() / 2, first->height() / 2),
              kept->GetPixelRgba(kept->width() / 2, kept->height() / 2));
}

} // namespace
