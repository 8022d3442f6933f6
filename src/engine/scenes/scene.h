#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A value handle to a loaded (or loading) scene. It stays valid while the
// scene is loaded; afterwards IsValid() is false and name() is empty. Copy
// freely.
class Scene {
public:
    Scene() = default;

    bool IsValid() const;
    const std::string& name() const;
    // True once the scene is built and its objects are live.
    bool isLoaded() const;
    int handle() const { return handleValue; }
    // The scene's root objects in order (borrowed for this call).
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

    bool operator==(const Scene&) const = default;

    // Engine side: wraps a scene handle.
    explicit Scene(int handle) : handleValue(handle) {}

private:
    int handleValue = 0;
};

} // namespace engine
