/*
 * Parses each input as JSON once, then hands the same value to each content table reader in turn,
 * whatever table it resembles.
 */
#include "engine/core/json_record.h"

#include "game/config/content_tables.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<engine::Json> json = engine::ParseJsonText(fuzz::Text(data, size));
    // The table readers take a parsed value, so text that is not JSON ends here.
    if (!json) {
        return 0;
    }
    SkinResourceData::FromJson(*json, "fuzz");
    StepResourceData::FromJson(*json, "fuzz");
    TubeResourceData::FromJson(*json, "fuzz");
    LanguageResourceData::FromJson(*json, "fuzz");
    MusicCategoryResourceData::FromJson(*json, "fuzz");
    BackgroundResourceData::FromJson(*json, "fuzz");
    SplineSkinData::FromJson(*json, "fuzz");
    StepTypeResourceData::FromJson(*json, "fuzz");
    StepColorResourceData::FromJson(*json, "fuzz");
    RewardProgressData::FromJson(*json, "fuzz");
    return 0;
}
