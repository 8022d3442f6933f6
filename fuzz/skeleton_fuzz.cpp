/*
 * Passes the fuzzer's bytes as text to the skeleton text loader.
 */
#include "engine/skeleton/skeleton_data.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SkeletonData::LoadText(fuzz::Text(data, size), "fuzz");
    return 0;
}
