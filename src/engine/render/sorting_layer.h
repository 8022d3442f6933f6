#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The named sorting layers that world renderers and canvases are drawn in:
// every layer is drawn after the ones before it, whatever the depth; inside a
// layer the sorting order, then the depth decides. "Default" and "UI" ship;
// a game may set its own list (which always keeps "Default"). A name that is
// not in the list is drawn in "Default". Main thread.
class SortingLayer {
public:
    static void SetLayers(std::vector<std::string> namesInOrder);
    static const std::vector<std::string>& layers();
    // Position of the layer in the drawing order; Default's for an unknown name.
    static int GetLayerValueFromName(const std::string& name);
    static bool Exists(const std::string& name);
    // Changes whenever the list does, so that a value looked up once may be
    // kept until then.
    static std::uint32_t generation();
    // Back to the shipped list (test worlds do it when they reset).
    static void Reset();
};

} // namespace engine
