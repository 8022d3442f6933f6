#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// Writes the last drawn frame of the open window (or headless surface) to a
// PNG file at path, creating its folder. Returns false after logging when
// there is no window, nothing can be read or the file cannot be written.
bool CaptureFrame(const std::string& path);

// The "--screenshot PATH[@SECONDS]" request: PATH alone means the first
// drawn frame. Returns none (after logging) for an empty path or a bad time.
struct ScreenshotRequest {
    std::string path;
    float atSeconds = 0.0f;
};
std::optional<ScreenshotRequest> ParseScreenshotArgument(const std::string& argument);

// Takes one screenshot once a run has lasted atSeconds (unscaled, counted by
// the frames it is shown), right after the frame is drawn.
class ScheduledScreenshot {
public:
    explicit ScheduledScreenshot(ScreenshotRequest request) : request(std::move(request)) {}
    // Call after each frame is drawn with the run's elapsed unscaled time.
    // Returns true on the frame it captures (whether or not writing worked;
    // see isSaved).
    bool AfterFrame(float elapsedSec);
    bool isDone() const { return done; }
    bool isSaved() const { return saved; }

    // Runs the screenshot from the frame loop: after each frame's drawing,
    // with the run's unscaled time. onDone (may be empty) hears once whether
    // the file was saved, e.g. to quit a batch run.
    static void Install(ScreenshotRequest request, std::function<void(bool isSaved)> onDone);

private:
    ScreenshotRequest request;
    bool done = false;
    bool saved = false;
};

} // namespace engine
