#pragma once

// The start-up scene's objects: the logo and loading bar, and the start-up
// sequence. The services object must exist first.
namespace SplashScene {

void Build();

} // namespace SplashScene
