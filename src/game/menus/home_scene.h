#pragma once

// The "Home" scene: the menu camera, the background and the bouncing ball
// over its tubes, and the main canvas whose screen manager opens the home
// screen first.
namespace HomeScene {

void Build();

} // namespace HomeScene
