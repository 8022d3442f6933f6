#pragma once

#include "authoring/tables/skin_looks.h"

#include <string>

// Procedurally drawn sprites, as SVG text. Everything shares one look: dark
// navy/purple grounds, neon strokes with a soft glow, rounded shapes.
namespace authoring::svg {

std::string BallIcon(const BallLook& look);         // 192 x 192, transparent
std::string StepIcon(const StepLook& look);         // 192 x 192
std::string TubeIcon(const TubeLook& look);         // 192 x 192
std::string Background(const BackgroundLook& look); // 540 x 960
std::string CategoryIcon(const NamedLook& look);    // 192 x 192
std::string StepTypeIcon(const NamedLook& look);    // 128 x 128
std::string StepColorIcon(const NamedLook& look);   // 96 x 96

struct CoverText {
    std::string title;
    std::string composer;
};
// A song cover: square 320 x 320 with title, or circular 180 x 180 without.
// The template (0..3) picks the motif; the colours come from the song id.
std::string SongCover(int songId, int motif, const CoverText& text, bool circle);

// Escapes text for use inside an SVG element.
std::string Escape(const std::string& text);

} // namespace authoring::svg
