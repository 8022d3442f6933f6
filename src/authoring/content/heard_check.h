#pragma once

#include <iosfwd>
#include <string>

namespace authoring {

// Listens to every song's committed clip and compares its heard attacks with
// its level's steps: prints per song the share of steps on a heard onset, the
// median distance to one and, when abc2midi is installed to read the score,
// the share of steps on the meter's beats and half beats. False when any song
// has fewer than kMinHeardShare of its steps heard or cannot be read. Songs are
// examined on `jobs` threads at once.
bool CheckHeardSteps(const std::string& contentDir, std::ostream& report, int jobs = 4);

} // namespace authoring
