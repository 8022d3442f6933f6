/*
 * Parses each input both as an animation clip and as an animator controller, and samples the
 * curves of a clip that parses.
 */
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    if (auto clip = engine::AnimationClip::Parse(text, "fuzz")) {
        for (const engine::AnimationBinding& binding : clip->bindings) {
            // Half the clip's length.
            binding.curve.Evaluate(clip->length * 0.5f);
        }
    }
    engine::AnimatorController::Parse(text, "fuzz");
    return 0;
}
