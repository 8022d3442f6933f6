/*
 * Checks the order in which DrawList draws its triangles, and that leaving some out does not alter
 * the picture. Both parts draw into a small SDL software surface and read the pixels back. Sorting
 * is judged by the one colour left on top, culling by comparing whole images with those SDL draws
 * directly.
 */
#include "engine/render/draw_list.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Triangles covering the whole of a 4x4 software target, one colour each:
// the pixel shows whichever was drawn last.
struct Layered {
    // Sorting goes by layer, then by sortingOrder, both with higher values on top; within equal
    // ones a larger depth is farther away and is drawn earlier.
    int sortingOrder;
    float depth;
    // Identifies the triangle in the result, so values within one case must differ.
    Uint8 red;
    int layer = 0;
};

Uint8 DrawnRed(const std::vector<Layered>& triangles) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    DrawList list;
    for (const Layered& t : triangles) {
        // The layer is state of the list that applies to the triangles added next, so it is set
        // before each one.
        list.SetSortingLayer(t.layer);
        const SDL_Color c{t.red, 0, 0, 255};
        // The long edge runs along x + y = 19, well beyond the far corner of the 4x4 target at (4,
        // 4), so each triangle covers every pixel.
        list.AddTriangle(SDL_Vertex{{-1.0f, -1.0f}, c, {}}, SDL_Vertex{{20.0f, -1.0f}, c, {}},
                         SDL_Vertex{{-1.0f, 20.0f}, c, {}}, t.depth, t.sortingOrder, nullptr,
                         BlendMode::Alpha);
    }
    list.Submit(renderer);
    // SDL queues render commands; without the flush the surface could be read before anything was
    // drawn.
    SDL_RenderFlush(renderer);
    // Index w + 1 is the pixel at (1, 1), away from the border. Red sits in bits 16 to 23 of
    // ARGB8888, hence the shift at the end.
    const Uint32 pixel = static_cast<const Uint32*>(surface->pixels)[surface->w + 1];
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return static_cast<Uint8>((pixel >> 16) & 0xFF);
}

TEST(DrawList, DrawsByOrderThenFartherFirstThenAsAdded) {
    struct Case {
        const char* what;
        std::vector<Layered> triangles;
        Uint8 expectedOnTop;
    };
    // Each row lists order, depth, red and optionally layer. In "later layer over higher order",
    // layer 1 with order 0 covers layer 0 with order 5. In "negative depths", -4 is the nearest
    // and wins. Orders of 70000 either way do not fit in 16 bits, so a narrower sort key would
    // fail.
    const Case cases[] = {
        {"nearer over farther", {{0, 2.0f, 10}, {0, 9.0f, 20}}, 10},
        {"higher order over nearer", {{1, 50.0f, 10}, {0, 0.5f, 20}}, 10},
        {"negative order under zero", {{0, 50.0f, 10}, {-3, 0.5f, 20}}, 10},
        {"order far from zero", {{-70000, 1.0f, 10}, {70000, 90.0f, 20}, {-1, 0.1f, 30}}, 20},
        {"equal keys keep their order", {{0, 3.0f, 10}, {0, 3.0f, 20}, {0, 3.0f, 30}}, 30},
        {"depth below one and above", {{0, 0.31f, 10}, {0, 1.0e4f, 20}, {0, 1.0f, 30}}, 10},
        {"negative depths", {{0, -0.5f, 10}, {0, -4.0f, 20}, {0, 0.1f, 30}}, 20},
        {"later layer over higher order", {{0, 9.0f, 10, 1}, {5, 0.2f, 20, 0}}, 10},
        {"layer first met last", {{3, 1.0f, 10, 0}, {-2, 8.0f, 20, 2}, {9, 0.5f, 30, 1}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DrawnRed(c.triangles), c.expectedOnTop);
    }
}

// Many triangles in scattered depths, so that the order is worked out over
// every byte of the depth; the nearest ones tie, and the last of them added
// must stay on top.
TEST(DrawList, ManyTrianglesKeepTheNearestLastAddedOnTop) {
    std::vector<Layered> triangles;
    for (int i = 0; i < 600; ++i) {
        // 997 is prime and i stays below it, so these depths are distinct, from 0.5 up to about
        // 369. Reds stay within 1 to 200, apart from those of the special triangles below.
        const float depth = 0.5f + static_cast<float>((i * 7919) % 997) * 0.37f;
        triangles.push_back({i % 3 == 0 ? 0 : 1, depth, static_cast<Uint8>(1 + i % 200)});
    }
    triangles.insert(triangles.begin() + 100, {1, 0.25f, 240});
    // Added after the one with red 240 at the same depth and order, so this one must end on top of
    // it.
    triangles.insert(triangles.begin() + 400, {1, 0.25f, 250});
    triangles.push_back({0, 0.1f, 230}); // nearer, but in a lower order
    EXPECT_EQ(DrawnRed(triangles), 250);
}

// Far geometry is mostly slivers between pixel centres, which the list
// leaves out: the picture must be the one SDL draws from every triangle.
TEST(DrawList, LeavingOutSliversChangesNoPixel) {
    constexpr int kSize = 32;
    std::vector<SDL_Vertex> all;
    // A fixed seed gives the same triangles on each run, so a failure can be repeated.
    Uint32 seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, and scales them to the range from
        // 0 up to but not including range. A kept value of 2^23 gives half of it.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (int i = 0; i < 4000; ++i) {
        // Three in four shapes span less than 1.2 pixels, which makes it likely that many of them
        // miss the pixel centres.
        const float x = next(kSize), y = next(kSize), reach = i % 4 == 0 ? 3.0f : 1.2f;
        const SDL_Color c{static_cast<Uint8>(next(255)), static_cast<Uint8>(next(255)), 90, 255};
        if (i % 5 == 0) {
            // An upright rectangle in two triangles, which SDL may fill as a rectangle.
            const float right = x + next(reach), bottom = y + next(reach);
            const SDL_FPoint corners[6] = {{x, y}, {right, y},      {right, bottom},
                                           {x, y}, {right, bottom}, {x, bottom}};
            for (const SDL_FPoint& p : corners)
                all.push_back(SDL_Vertex{p, c, {}});
            continue;
        }
        for (int k = 0; k < 3; ++k)
            all.push_back(SDL_Vertex{{x + next(reach), y + next(reach)}, c, {}});
    }
    auto draw = [&](bool throughList) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        if (throughList) {
            DrawList list;
            // Rectangles add six vertices and triangles three, so steps of three stay aligned.
            // Equal depth and order make the list keep the order of adding, as the direct draw
            // does.
            for (std::size_t v = 0; v < all.size(); v += 3)
                list.AddTriangle(all[v], all[v + 1], all[v + 2], 1.0f, 0, nullptr, BlendMode::Alpha);
            // Guards the comparison itself: if nothing were left out, equal pictures would prove
            // nothing.
            EXPECT_LT(list.triangleCount(), static_cast<int>(all.size() / 3)) << "no sliver left out";
            list.Submit(renderer);
        } else {
            // The colours are opaque, so drawing without blending matches the list's alpha
            // blending.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(renderer, nullptr, all.data(), static_cast<int>(all.size()), nullptr, 0);
        }
        SDL_RenderFlush(renderer);
        const auto* pixels = static_cast<const Uint32*>(surface->pixels);
        // The pixels belong to the surface, so they are copied before it is freed.
        std::vector<Uint32> copy(pixels, pixels + kSize * kSize);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return copy;
    };
    const std::vector<Uint32> listed = draw(true), direct = draw(false);
    int differing = 0;
    for (std::size_t i = 0; i < listed.size(); ++i)
        differing += listed[i] != direct[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace engine
