/*
 * Gives render tests a hidden window, a world and a way to read drawn pixels back. A test places
 * cameras and meshes through RenderScene, calls Draw() for a Frame, and compares probes with
 * IsNear, printing misses through Describe.
 */
#pragma once

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/testing/world.h"
#include "engine/window/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace engine::render_test {

// Pixels of one drawn frame, read with y counted from the top row.
class Frame {
public:
    // Takes ownership of the surface, which may be null; check isValid() before reading sizes or
    // pixels.
    explicit Frame(SDL_Surface* surface) : surface(surface) {}
    ~Frame() { SDL_FreeSurface(surface); }
    // A copy would free the surface twice. Draw() can still return a Frame by value, since the
    // temporary is built directly in the caller.
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool isValid() const { return surface != nullptr; }
    int width() const { return surface->w; }
    int height() const { return surface->h; }
    // Pitch is in bytes and may include padding, so the row is found on a byte pointer before the
    // cast to 32-bit pixels. Coordinates are not checked against the frame's size.
    Color At(int x, int y) const {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        const Uint32 p = row[x];
        return Color::FromBytes((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    Color Centre() const { return At(width() / 2, height() / 2); }

private:
    SDL_Surface* surface;
};

// Alpha is ignored. The default tolerance allows about 7 steps of 255 per channel.
inline bool IsNear(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
    std::ostringstream text;
    text << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return text.str();
}

// A headless 180x320 world with helpers to place a camera and plain
// coloured meshes. Materials are unlit unless a test asks for lighting, so
// probes compare exact colours.
class RenderScene : public ::testing::Test {
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    void SetUp() override {
        WindowSettings settings;
        settings.headless = true;
        settings.width = kWidth;
        settings.height = kHeight;
        window = Window::Open(settings);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use window
        // unchecked.
        ASSERT_NE(window, nullptr);
        RenderSystem::Reset();
    }
    void TearDown() override {
        RenderSystem::Reset();
        world.ExpectNoErrors();
    }

    // A camera at position looking along +z (or as rotated), solid black
    // background so uncovered pixels are known.
    Camera* AddCamera(Vector3 position, Quaternion rotation = Quaternion::identity(),
                      bool isOrthographic = false) {
        GameObject* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        go->transform()->SetPositionAndRotation(position, rotation);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = isOrthographic;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
        return camera;
    }

    // Each call makes a fresh material, so changing one mesh's sharedMaterial() leaves the others
    // alone.
    MeshRenderer* AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 position, Color color,
                          const std::string& shader = "Unlit") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        auto* renderer = go->AddComponent<MeshRenderer>();
        auto material = Material::Create(shader, name);
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // Each call renders anew with a time step of zero, so changes made between two calls show in
    // the second.
    Frame Draw() {
        RenderSystem::RenderFrame(0.0f);
        return Frame(window->ReadFrame());
    }

    // Declared before window, so it is destroyed after it.
    testing::World world;
    std::unique_ptr<Window> window;
};

} // namespace engine::render_test
