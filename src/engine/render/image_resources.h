#pragma once

#include <string>
#include <vector>

namespace engine {

// Teaches Resources::Load<Texture2D> and Resources::Load<Sprite> to read
// images under <content>/Resources/ ("Sprites/Icons/star" finds star.png,
// .jpg or the path as given). A missing or unreadable image gives the
// magenta placeholder (a whole-texture sprite of it) with one log line naming
// the path; the result is cached, so asking again logs nothing more. Sprites
// made this way have a centred pivot, 100 pixels per unit, and the 9-slice
// border Sprites/SpriteBorders.json gives for their path.
// Also Resources::Load<Material> from "Materials/..." JSON files (shader,
// colours, floats, keywords, main texture); a missing file gives a plain
// material and one log line. Idempotent.
void RegisterImageLoaders();

// Starts decoding the images at these resource paths, in order, on one
// worker, so that a later Resources::Load of one of them takes the decoded
// pixels instead of reading the file in that frame; the load waits for its
// image when the worker has not reached it yet. What a load gives and logs is
// the same as without the prefetch. Paths already loaded, already being
// decoded or with no file are skipped. Main thread only.
void PrefetchImages(const std::vector<std::string>& resourcePaths);

// Lets go of the images at these resource paths: their cached textures and
// sprites are forgotten (each lives on while something else holds it) and
// their prefetched pixels are dropped. A later load, or prefetch, reads the
// file again. Main thread only.
void ReleaseImages(const std::vector<std::string>& resourcePaths);

} // namespace engine
