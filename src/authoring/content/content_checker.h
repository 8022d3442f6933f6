#pragma once

#include <iosfwd>
#include <string>

namespace authoring {

// Checks the committed song content under contentDir, reading only files (no
// pipeline tool): the catalogue lists songs 0..32 once each; every song level
// and the home demo load; every clip exists, lies in the allowed length and
// runs on past its level's last step; each song has enough tap nodes. Prints
// one table row per song and a line per fault. True when nothing is wrong.
bool CheckSongContent(const std::string& contentDir, std::ostream& report);

// The fewest tap nodes a song may have at the normal spacing.
inline constexpr int kMinNormalNodes = 30;
// The range a song clip's length must fall in (seconds).
inline constexpr double kMinSongSec = 60.0;
inline constexpr double kMaxSongSec = 125.0;

} // namespace authoring
