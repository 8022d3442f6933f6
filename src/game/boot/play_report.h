#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Where one play stands, as a script or a test reads it from a run: the song,
// the mode, the outcome so far and the counts. Score, maximum and stars are the
// heads-up display's (the level's own count without one).
struct PlayOutcome {
    enum class Result { Running, Finished, Lost };

    int song = 0;
    bool hard = false;
    Result result = Result::Running;
    int score = 0;
    int maxScore = 0;
    int stars = 0;
    int perfect = 0;
    int great = 0;
    int miss = 0;
    int nodes = 0;
    long frames = 0;
    double songSeconds = 0.0; // the level clock
    double wallSeconds = 0.0;

    static const char* ResultName(Result result);
    nlohmann::ordered_json ToJson() const;
};

// The outcome of the live play (a default one when no play runs). wallSeconds
// is left for the caller, who knows when the run began.
PlayOutcome ReadPlayOutcome();

// The play scene's level could not be placed: the play will never start.
bool IsPlayRefused();

// Writes the outcome as one JSON object (and a newline) to path, replacing the
// file atomically. False, logged, when it cannot be written.
bool WritePlayReport(const std::string& path, const PlayOutcome& outcome);
