/*
 * Parses each input as JSON and then as a level, and runs the fault search on levels that parse.
 */
#include "engine/core/json_record.h"

#include "game/level/level_file.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<engine::Json> json = engine::ParseJsonText(fuzz::Text(data, size));
    if (!json) {
        return 0;
    }
    std::string fault;
    if (const std::optional<LevelData> level = ParseLevel(*json, &fault)) {
        FindLevelFaults(*level);
    }
    return 0;
}
