#pragma once

#include "engine/objects/behaviour.h"

#include "game/boot/play_report.h"

#include <chrono>
#include <string>

// Watches the play of a run started from the command line: once the play has
// ended (finished, lost, or refused for want of a playable level) it writes the
// report, when one was asked for, and ends the run when asked to. The report
// is written once: at the play's end, or by WriteReport when the run stops
// first. Lives on a persistent object.
class PlayWatcher : public engine::Behaviour {
public:
    std::string reportPath; // empty: no report
    bool quitWhenOver = false;
    std::chrono::steady_clock::time_point runStart = std::chrono::steady_clock::now();

    // The play could not start: the run should end with a failure code.
    bool isRefused() const { return wasRefused; }
    bool isReportWritten() const { return hasWritten; }

    // Writes the report now unless it has been written already.
    void WriteReport();

    // The largest gap seen between where the song was heard and the level
    // clock while both ran at normal speed, in seconds.
    double maxAudioDriftSec() const { return maxDriftSec; }

protected:
    void Update() override;

private:
    void MeasureAudioDrift();

    double maxDriftSec = 0.0;
    bool hasWritten = false;
    bool wasRefused = false;
    bool isOver = false;
};
