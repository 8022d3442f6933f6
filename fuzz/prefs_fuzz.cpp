#include "engine/core/player_prefs.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::AsFile(fuzz::Text(data, size), "prefs.json");
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::GetInt("SessionCount");
    engine::PlayerPrefs::GetFloat("Volume");
    engine::PlayerPrefs::GetString("LastSessionDate");
    // A damaged file is set aside; drop the copies so the folder stays small.
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchFolder())) {
        std::filesystem::remove(entry.path());
    }
    return 0;
}
