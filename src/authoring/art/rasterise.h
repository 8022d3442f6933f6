#pragma once

#include <string>

namespace authoring {

// Renders an SVG file to a PNG at the size the SVG declares, with
// rsvg-convert (run directly, never through a shell, so file names are not
// interpreted). Returns false with the reason in *error.
bool RasteriseSvg(const std::string& svgPath, const std::string& pngPath, std::string* error);

// Whether rsvg-convert can be run on this machine (only the content pipeline
// needs it; playing and testing use the committed PNGs).
bool HaveSvgRasteriser();

} // namespace authoring
