#pragma once

// The counts every end of a play adds for the seasonal quests.
namespace PlayCounters {

// One more song played to its end screen, and one more without a miss when
// the level counted none.
void CountFinishedSong();

} // namespace PlayCounters
