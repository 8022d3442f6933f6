/*
 * Renders small SVG files to PNG through an external tool and checks the size, the handling of
 * unusual file names and the error for broken input. The result is judged from the PNG header
 * alone, without decoding the image.
 */
#include "authoring/art/rasterise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header chunk, or 0 x 0 when it is not a PNG.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A file shorter than 24 bytes sets the stream's fail state, so it is turned away before its
    // header is used.
    if (!in || !std::equal(signature, signature + 8, head))
        return {0, 0};
    auto be32 = [&head](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so the width
    // starts at byte 16 and the height at 20. Both are big-endian: 00 00 00 30 is 48.
    return {be32(16), be32(20)};
}

TEST(RasteriseSvg, RendersAtTheDeclaredSizeAndTakesOddFileNamesLiterally) {
    if (!authoring::HaveSvgRasteriser())
        GTEST_SKIP() << "rsvg-convert is not installed";
    std::random_device seed;
    const fs::path dir = fs::temp_directory_path() / ("ringstep-raster-" + std::to_string(seed()));
    fs::create_directories(dir);
    // A name a shell would split and run: it must reach the tool as one argument.
    const fs::path svg = dir / "icon; touch injected.svg";
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="32">)"
                          R"(<rect width="48" height="32" fill="#00E5FF"/></svg>)";
    // A shell expands this form even inside double quotes, so the name also catches a command line
    // that merely wraps its arguments in quotes.
    const fs::path png = dir / "out $(touch injected2).png";
    std::string error;
    EXPECT_TRUE(authoring::RasteriseSvg(svg.string(), png.string(), &error)) << error;
    EXPECT_EQ(PngSize(png), std::make_pair(48, 32));
    EXPECT_FALSE(fs::exists("injected"));
    EXPECT_FALSE(fs::exists(dir / "injected"));
    EXPECT_FALSE(fs::exists("injected2"));

    std::ofstream(dir / "broken.svg") << "<svg";
    EXPECT_FALSE(
        authoring::RasteriseSvg((dir / "broken.svg").string(), (dir / "broken.png").string(), &error));
    EXPECT_NE(error.find("failed"), std::string::npos) << error;
    fs::remove_all(dir);
}

} // namespace
