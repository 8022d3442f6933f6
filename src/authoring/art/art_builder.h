#pragma once

#include "authoring/tables/table_builder.h"

#include <iosfwd>
#include <string>

namespace authoring {

// Draws the procedural SVGs (song covers, skin, step and tube icons,
// backgrounds, category, step-type and step-colour icons) into
// <contentDir>/art/, then rasterises every SVG under <contentDir>/art/ to
// <contentDir>/Resources/Sprites/<same sub-path>.png. Reports one line per
// file. Returns false when the rasteriser is missing or any file fails.
bool BuildArt(const std::string& contentDir, const Progress& progress);
bool BuildArt(const std::string& contentDir, std::ostream& progress);

} // namespace authoring
