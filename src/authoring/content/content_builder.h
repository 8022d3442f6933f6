#pragma once

#include <iosfwd>
#include <string>

namespace authoring {

struct SongBuildOptions {
    std::string contentDir;
    // Scratch folder for the intermediate MIDI and WAVE files.
    std::string workDir;
    std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    // Levels and the catalogue only, from the MIDI and the clips already there.
    bool skipAudio = false;
    // Sources built at once (rendering is the slow part).
    int jobs = 4;
};

// Renders every song source to its clip, generates its level and writes the
// catalogue, one progress line per item. Needs abc2midi, and fluidsynth unless
// skipAudio. The same sources always give the same levels and catalogue.
// False when anything failed (the failing item is named; the rest is built).
bool BuildSongContent(const SongBuildOptions& options, std::ostream& progress);

} // namespace authoring
