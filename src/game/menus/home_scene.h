#pragma once

// The "Home" scene: the menu camera, the background and the bouncing ball
// over its tubes, and the main canvas whose screen manager opens the home
// screen first.
namespace HomeScene {

void Build();
// Starts decoding the scene's pictures on a worker, for a build that follows
// a few frames later.
void PrefetchArt();

} // namespace HomeScene
