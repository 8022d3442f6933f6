#pragma once

// The engine's caches and switches that outlive a scene and belong to no
// frame system, one line per piece, in the order they are cleared at each new
// run: every test world, on construction and destruction, and the start of
// the game's run. Each name has an engine_state::Reset<Name>() defined beside
// the state it clears. State that comes with a frame system (input, audio,
// rendering, UI events, tweens, physics) is cleared by the hook its system
// registers when it is installed.
#define RINGSTEP_ENGINE_STATE(X)                                                                             \
    X(AnimationClips)                                                                                        \
    X(Animator)                                                                                              \
    X(SkeletonAssets)                                                                                        \
    X(SortingLayers)                                                                                         \
    X(ControllerRumble)                                                                                      \
    X(AudioListener)                                                                                         \
    X(UiInspector)                                                                                           \
    X(FrameTimeline)                                                                                         \
    X(ImagePrefetch)

namespace engine_state {
#define RINGSTEP_DECLARE_RESET(name) void Reset##name();
RINGSTEP_ENGINE_STATE(RINGSTEP_DECLARE_RESET)
#undef RINGSTEP_DECLARE_RESET
} // namespace engine_state
