#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace authoring {

// One line per file written or problem met; the command line prints them.
using Progress = std::function<void(std::string_view line)>;

// Writes every content table, settings asset, the remote defaults and the
// materials under <contentDir>/Resources/, deterministically. The song table
// comes from <contentDir>/songs/catalogue.json (placeholder titles while it
// does not exist). Returns false when a file cannot be written or the
// catalogue is present but unreadable; files already written stay.
bool BuildTables(const std::string& contentDir, const Progress& progress);
// The same, writing each line to a stream.
bool BuildTables(const std::string& contentDir, std::ostream& progress);

// Resource paths shared by the tables and the art builder.
std::string BallIconPath(int id);      // "Sprites/Balls/ball<id>"
std::string StepIconPath(int id);      // "Sprites/Steps/step<id>"
std::string TubeIconPath(int id);      // "Sprites/Tubes/tube<id>"
std::string SplineIconPath(int index); // "Sprites/Splines/spline<index>"
std::string SongCoverPath(int id, bool circle, bool real);

} // namespace authoring
