/*
 * Draws UI meshes through UIBatch into a 100 by 100 software surface and checks the resulting
 * pixels; the shape builders are also checked directly on their vertices and rectangles.
 * SoftwareTarget holds the surface and its renderer and turns y-up coordinates into surface rows,
 * which start at the top. A batch holds its geometry back, so the tests flush it or let it leave
 * its scope before they read pixels. The merging test uses drawing mesh by mesh as the reference
 * for the batched picture.
 */
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_geometry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace engine {
namespace {

// A 100x100 software target cleared to black; geometry in screen units.
class SoftwareTarget {
public:
    SoftwareTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        // The software renderer draws straight into the surface's memory, which is why the pixel
        // readers below can look at the surface without asking the renderer.
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~SoftwareTarget() {
        // The renderer draws into the surface, so it has to go before the surface is freed.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Draw(const UIMesh& mesh) {
        // The batch ends with this method, and what it still holds is drawn then, so a caller can
        // read pixels as soon as Draw returns.
        UIBatch batch(renderer, 100);
        batch.Add(mesh, Matrix4x4::identity(), nullptr, 1.0f);
    }
    // (x, y) in UI space: y up from the bottom edge.
    bool IsLit(int x, int y) const {
        // Row 0 of the surface is the top, so y = 0 maps to row 99. The pitch is in bytes and is
        // divided by 4 to step in 32-bit pixels.
        const auto* row = static_cast<const Uint32*>(surface->pixels) + (99 - y) * (surface->pitch / 4);
        // Alpha is masked off: the target is cleared to opaque black, whose alpha byte would
        // otherwise make a black pixel count as lit.
        return (row[x] & 0x00ffffff) != 0;
    }
    std::vector<Uint32> Pixels() const {
        std::vector<Uint32> all(100 * 100);
        // Copied row by row, 400 bytes of pixels at a time, because the pitch may include padding.
        // The result starts with the top row, unlike the y-up readers.
        for (int y = 0; y < 100; ++y)
            std::memcpy(&all[y * 100], static_cast<const Uint8*>(surface->pixels) + y * surface->pitch, 400);
        return all;
    }
    // Red, green and blue bytes at (x, y), y up.
    Uint32 RgbAt(int x, int y) const {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + (99 - y) * (surface->pitch / 4);
        return row[x] & 0x00ffffff;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(UIGeometry, FilledShapesCoverTheirShareOfTheRect) {
    struct Probe {
        int x, y;
        bool isLit;
    };
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        std::vector<Probe> probes;
    };
    // The probes keep clear of the fill's edge, where rounding could decide a pixel. A horizontal
    // fill of 0.3 ends at x = 30 and is probed at 10 and 40. The half-filled quarter circle sweeps
    // from the bottom edge up to the diagonal, so (80, 10) is lit and (10, 80) is dark.
    const std::vector<Case> cases = {
        {"horizontal from left, 0.3",
         FillMethod::Horizontal,
         0,
         0.3f,
         true,
         {{10, 50, true}, {40, 50, false}}},
        {"horizontal from right, 0.3",
         FillMethod::Horizontal,
         1,
         0.3f,
         true,
         {{90, 50, true}, {60, 50, false}}},
        {"vertical from bottom, 0.5", FillMethod::Vertical, 0, 0.5f, true, {{50, 20, true}, {50, 80, false}}},
        // Radial 360 from the bottom, clockwise: a quarter covers the lower left.
        {"radial360 bottom cw 0.25",
         FillMethod::Radial360,
         0,
         0.25f,
         true,
         {{20, 20, true}, {80, 20, false}, {20, 80, false}}},
        {"radial360 bottom ccw 0.25",
         FillMethod::Radial360,
         0,
         0.25f,
         false,
         {{80, 20, true}, {20, 20, false}}},
        {"radial360 full",
         FillMethod::Radial360,
         0,
         1.0f,
         true,
         {{5, 5, true}, {95, 95, true}, {5, 95, true}, {95, 5, true}}},
        {"radial90 bottom-left ccw 0.5",
         FillMethod::Radial90,
         0,
         0.5f,
         false,
         {{80, 10, true}, {10, 80, false}}},
        {"radial180 bottom cw 0.5", FillMethod::Radial180, 0, 0.5f, true, {{10, 50, true}, {90, 50, false}}},
        {"nothing at 0", FillMethod::Radial360, 2, 0.0f, true, {{50, 90, false}, {10, 10, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case, since pixels lit by an earlier shape would stay lit and
        // spoil the probes that expect black.
        SoftwareTarget target;
        UIMesh mesh;
        BuildFilled(mesh, Rect(0, 0, 100, 100), Rect(0, 0, 1, 1), c.method, c.origin, c.amount, c.clockwise,
                    Color::white());
        target.Draw(mesh);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(target.IsLit(p.x, p.y), p.isLit) << "at " << p.x << "," << p.y;
        }
    }
}

TEST(UIGeometry, SlicedCornersKeepTheirSizeAndCenterCanBeLeftOut) {
    UIMesh mesh;
    BuildSliced(mesh, Rect(0, 0, 100, 50), Rect(0, 0, 1, 1), Vector2(30, 30), SliceBorder{10, 10, 10, 10},
                1.0f, false, Color::white());
    // Slicing gives a grid of three by three quads. Without the centre eight remain, each of two
    // triangles with six indices, 48 in total.
    EXPECT_EQ(mesh.indices.size(), 8u * 6u);
    // The bottom-left corner quad spans 10 units and samples a third of the image.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 10.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.y, 10.0f);
    // The image is 30 units wide with a border of 10, so u is 10/30. The v coordinate runs down
    // from the top of the image, so ten units above the bottom edge is 1 - 10/30 = 2/3.
    EXPECT_NEAR(mesh.vertices[2].uv.x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[2].uv.y, 2.0f / 3.0f, 1e-5f);

    // Borders wider than the rect shrink to meet in the middle.
    mesh.Clear();
    // Two borders of 10 ask for 20 units where the rect has 10. Unshrunk, their inner edges would
    // cross.
    BuildSliced(mesh, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Vector2(30, 30), SliceBorder{10, 10, 10, 10},
                1.0f, true, Color::white());
    for (const UIVertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, 0.0f);
        EXPECT_LE(v.position.x, 10.0f);
    }
}

TEST(UIGeometry, FitAspectCentresTheLargestFittingRect) {
    // At ratio 1 the height is the limit: 100 by 100 fits, and the 100 units left over are split
    // into 50 on either side. Below, the width is the limit: 100 / 2 = 50 high, with 75 above and
    // beneath.
    EXPECT_EQ(FitAspect(Rect(0, 0, 200, 100), 1.0f), Rect(50, 0, 100, 100));
    EXPECT_EQ(FitAspect(Rect(0, 0, 100, 200), 2.0f), Rect(0, 75, 100, 50));
}

TEST(UIBatch, EmptyClipDrawsNothing) {
    SoftwareTarget target;
    UIMesh mesh;
    mesh.AddQuad(Rect(0, 0, 100, 100), Rect(0, 0, 1, 1), Color::white());
    {
        UIBatch batch(target.renderer, 100);
        // A clip without area has to hide the mesh, not be taken for no clip at all.
        batch.SetClip(Rect(10, 10, 0, 0));
        batch.Add(mesh, Matrix4x4::identity(), nullptr, 1.0f);
    }
    EXPECT_FALSE(target.IsLit(50, 50));
    {
        UIBatch batch(target.renderer, 100);
        // The same mesh with a clip that has an area does draw, which shows that the dark pixel
        // above came from the empty clip and not from the mesh. The clip ends at x = 50, between
        // the two probes.
        batch.SetClip(Rect(0, 0, 50, 100));
        batch.Add(mesh, Matrix4x4::identity(), nullptr, 1.0f);
    }
    EXPECT_TRUE(target.IsLit(25, 50));
    EXPECT_FALSE(target.IsLit(75, 50));
}

TEST(UIBatch, DropsMeshesThatChangeNoPixelAndKeepsTheOrderOfTheRest) {
    SoftwareTarget target;
    auto quad = [](Rect area, Color color) {
        UIMesh mesh;
        mesh.AddQuad(area, Rect(0, 0, 1, 1), color);
        return mesh;
    };
    // Declared outside the block because the count has to outlive the batch it is read from.
    int calls = 0;
    {
        UIBatch batch(target.renderer, 100);
        batch.Add(quad(Rect(0, 0, 100, 100), Color::red()), Matrix4x4::identity(), nullptr, 1.0f);
        // A click blocker and a panel parked beside the screen: nothing to draw.
        batch.Add(quad(Rect(0, 0, 100, 100), Color(1, 1, 1, 0)), Matrix4x4::identity(), nullptr, 1.0f);
        batch.Add(quad(Rect(150, 0, 40, 40), Color::blue()), Matrix4x4::identity(), nullptr, 1.0f);
        // Half-transparent blue over the left half, then opaque green on top of
        // part of it: the order must survive the split into runs.
        batch.Add(quad(Rect(0, 0, 50, 100), Color(0, 0, 1, 0.5f)), Matrix4x4::identity(), nullptr, 1.0f);
        batch.Add(quad(Rect(0, 0, 20, 20), Color::green()), Matrix4x4::identity(), nullptr, 1.0f);
        batch.Flush();
        calls = batch.drawCalls();
    }
    // The calls are red, translucent blue and green. Green cannot join the opaque red run, because
    // it overlaps the blue drawn in between and would end up beneath it. The invisible and the
    // off-screen quad add no call.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(target.RgbAt(75, 50), 0xff0000u);
    EXPECT_EQ(target.RgbAt(10, 10), 0x00ff00u);
    const Uint32 mixed = target.RgbAt(30, 50);
    // Blue at alpha 0.5 over red leaves about half of 255 in both channels, with two steps allowed
    // for rounding. Green has no share in the mix.
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 127, 2);
    EXPECT_EQ((mixed >> 8) & 0xff, 0u);
    EXPECT_NEAR(static_cast<int>(mixed & 0xff), 127, 2);
}

TEST(UIBatch, MergesRunsOnlyWhereThePictureStaysTheSame) {
    // Each case is drawn three ways: batched as on a GPU, one call per mesh
    // in submission order, and batched with rectangle copies as on the
    // software renderer. The first must take the given number of calls and
    // give the pixels of the second; the third the same picture.
    enum Look { Red, Blue, Green, HalfWhite };
    struct Item {
        Look look;
        Rect area;
        std::optional<Rect> clip = std::nullopt;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        int calls;
    };
    // A mesh may join an earlier run if it overlaps nothing drawn since that run. In the third
    // case the second red starts at x = 50 while blue reaches x = 60, so moving it back would put
    // it under the blue. In the list no background touches an earlier label, so the six meshes
    // fold into one run of red and one of blue.
    const std::vector<Case> cases = {
        {"one texture side by side", {{Red, Rect(0, 0, 40, 40)}, {Red, Rect(50, 0, 40, 40)}}, 1},
        {"a texture apart from the run between",
         {{Red, Rect(0, 0, 30, 30)}, {Blue, Rect(35, 0, 30, 30)}, {Red, Rect(70, 0, 30, 30)}},
         2},
        {"a texture over the run between keeps its place",
         {{Red, Rect(0, 0, 30, 30)}, {Blue, Rect(20, 0, 40, 40)}, {Red, Rect(50, 10, 30, 30)}},
         3},
        {"list rows: backgrounds with labels on them",
         {{Red, Rect(0, 0, 100, 30)},
          {Blue, Rect(10, 5, 50, 20)},
          {Red, Rect(0, 35, 100, 30)},
          {Blue, Rect(10, 40, 50, 20)},
          {Red, Rect(0, 70, 100, 30)},
          {Blue, Rect(10, 75, 50, 20)}},
         2},
        {"opaque and see-through colour do not share a run",
         {{Green, Rect(0, 0, 50, 50)}, {HalfWhite, Rect(25, 0, 50, 50)}, {Green, Rect(60, 10, 30, 30)}},
         3},
        {"opaque colour apart from the see-through between",
         {{Green, Rect(0, 0, 20, 20)}, {HalfWhite, Rect(25, 0, 50, 50)}, {Green, Rect(80, 80, 20, 20)}},
         2},
        {"a clip change ends the runs",
         {{Red, Rect(0, 0, 40, 40)}, {Red, Rect(50, 0, 40, 40), Rect(50, 0, 50, 100)}},
         2},
    };
    // Shared by the cases because the two textures belong to its renderer. Each drawing pass
    // clears it first.
    SoftwareTarget target;
    const auto solid = [&](Uint32 argb) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < 4; ++i)
            static_cast<Uint32*>(pixels->pixels)[i] = argb;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target.renderer, pixels);
        // The texture has its own copy of the pixels, so the surface can go at once.
        SDL_FreeSurface(pixels);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    };
    SDL_Texture* red = solid(0xffff0000u);
    SDL_Texture* blue = solid(0x800000ffu); // half see-through: what lies below shows
    const auto add = [&](UIBatch& batch, const Item& item) {
        UIMesh mesh;
        // Red and Blue get their colour from a texture, which a white vertex colour leaves
        // unchanged. Green and HalfWhite have no texture and carry their colour in the vertices.
        const Color color = item.look == Green       ? Color::green()
                            : item.look == HalfWhite ? Color(1, 1, 1, 0.5f)
                                                     : Color::white();
        mesh.AddQuad(item.area, Rect(0, 0, 1, 1), color);
        SDL_Texture* texture = item.look == Red ? red : item.look == Blue ? blue : nullptr;
        // Set for each item, also when it has no clip, so that the clip of the item before does
        // not carry over.
        batch.SetClip(item.clip);
        batch.Add(mesh, Matrix4x4::identity(), texture, 1.0f);
    };
    // The values also index the pictures array, so they have to stay 0, 1 and 2.
    enum Way { Batched, OneByOne, Copies };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Uint32> pictures[3];
        for (Way way : {Batched, OneByOne, Copies}) {
            SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
            SDL_RenderClear(target.renderer);
            int calls = 0;
            {
                UIBatch batch(target.renderer, 100);
                // Off for the first two ways, which both draw triangles and can therefore be
                // compared pixel for pixel.
                batch.SetCopiesUprightQuads(way == Copies);
                for (const Item& item : c.items) {
                    add(batch, item);
                    if (way == OneByOne)
                        batch.Flush();
                }
                // After drawing one by one nothing is left here, and this flush must not add a
                // call, since the count is compared with the number of items.
                batch.Flush();
                calls = batch.drawCalls();
            }
            // SDL may hold commands back, and Pixels reads the surface's memory directly, so they
            // have to be carried out first.
            SDL_RenderFlush(target.renderer);
            pictures[way] = target.Pixels();
            if (way == Batched)
                EXPECT_EQ(calls, c.calls);
            if (way == OneByOne)
                EXPECT_EQ(calls, static_cast<int>(c.items.size()));
        }
        EXPECT_TRUE(pictures[Batched] == pictures[OneByOne]);
        // SDL's software renderer blends a filled rectangle with its own
        // rounding, a step or two off its triangles; a GPU draws both alike.
        int worst = 0;
        // Compares blue, green and red by their shifts and leaves alpha out. The largest
        // difference in the whole picture is what counts.
        for (std::size_t i = 0; i < pictures[Batched].size(); ++i)
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((pictures[Batched][i] >> shift) & 0xff) -
                                                 static_cast<int>((pictures[Copies][i] >> shift) & 0xff)));
        EXPECT_LE(worst, 2);
    }
    // Destroyed while the renderer still exists, because destroying a renderer frees its textures
    // as well.
    SDL_DestroyTexture(red);
    SDL_DestroyTexture(blue);
}

TEST(UIBatch, UprightAndMirroredImagesShowTheirTextureTinted) {
    // A 2x1 texture, red on the left and white on the right, stretched over
    // the left and right halves of the target; a grey tint at half alpha over
    // a black background. Upright quads are copied as rectangles, mirrored
    // ones drawn as triangles: both must show the same.
    struct Case {
        const char* what;
        Rect uv;
        Matrix4x4 localToScreen;
        Uint32 left, right;
    };
    // The scale applies first and the translation second, so x becomes 100 - x and the quad still
    // covers the target.
    const Matrix4x4 mirror = Matrix4x4::Translate({100, 0, 0}) * Matrix4x4::Scale({-1, 1, 1});
    // Grey 0.5 at alpha 0.5 over black leaves a quarter of a full channel: 255 / 4 is about 0x40.
    // Red therefore becomes 0x400000 and white 0x404040, and the mirror swaps the sides.
    const Case cases[] = {
        {"upright", Rect(0, 0, 1, 1), Matrix4x4::identity(), 0x400000u, 0x404040u},
        {"mirrored on screen", Rect(0, 0, 1, 1), mirror, 0x404040u, 0x400000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareTarget target;
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        static_cast<Uint32*>(pixels->pixels)[0] = 0xffff0000u;
        static_cast<Uint32*>(pixels->pixels)[1] = 0xffffffffu;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target.renderer, pixels);
        SDL_FreeSurface(pixels);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        UIMesh mesh;
        mesh.AddQuad(Rect(0, 0, 100, 100), c.uv, Color(0.5f, 0.5f, 0.5f, 0.5f));
        {
            UIBatch batch(target.renderer, 100);
            batch.Add(mesh, c.localToScreen, texture, 1.0f);
        }
        // The columns 25 and 75 lie in the middle of the halves, away from the seam at 50. Both
        // halves have the same red value, so it is the blue channel that tells white from red.
        for (int y : {5, 50, 95}) {
            EXPECT_NEAR(static_cast<int>(target.RgbAt(25, y) >> 16), static_cast<int>(c.left >> 16), 2);
            EXPECT_NEAR(static_cast<int>(target.RgbAt(25, y) & 0xff), static_cast<int>(c.left & 0xff), 2);
            EXPECT_NEAR(static_cast<int>(target.RgbAt(75, y) >> 16), static_cast<int>(c.right >> 16), 2);
            EXPECT_NEAR(static_cast<int>(target.RgbAt(75, y) & 0xff), static_cast<int>(c.right & 0xff), 2);
        }
        SDL_DestroyTexture(texture);
    }
}

} // namespace
} // namespace engine
