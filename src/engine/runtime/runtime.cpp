/*
 * Brings up the engine for a windowed or headless session, runs the frame loop until something
 * ends it, and logs frame timings. The order of set-up matters: the window comes first because the
 * glyph atlas needs its renderer, then the clock, the systems and audio, and last the boot
 * callback, which can rely on all of them. Headless runs advance a virtual clock by a fixed step
 * before each tick; windowed runs follow real time and sleep away the rest of a short frame. Run
 * returns 0 on success, 1 on failure and 2 for a screenshot argument that does not parse.
 */
#include "engine/runtime/runtime.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/audio/virtual_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/input/controller_rumble.h"
#include "engine/loop/frame_timeline.h"
#include "engine/loop/player_loop.h"
#include "engine/physics/physics_system.h"
#include "engine/render/frame_capture.h"
#include "engine/render/render_system.h"
#include "engine/text/glyph_atlas.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr double kHeadlessFrameSec = 1.0 / 60.0;
// Without vsync (software renderers, some X servers) a window would spin a
// core; frames shorter than this sleep the rest away.
constexpr double kShortestWindowFrameSec = 1.0 / 240.0;

// Written in a signal handler, hence the type; the loop polls it once per frame.
volatile std::sig_atomic_t interrupted = 0;

// A target frame rate lengthens the shortest frame; none leaves the display's pace.
double ShortestWindowFrameSec(int targetFrameRate) {
    // A target of 60 gives 1/60 s, 1000 is held to 1/240 s, and 0 or less leaves just the 1/240 s
    // floor.
    return targetFrameRate > 0 ? std::max(kShortestWindowFrameSec, 1.0 / targetFrameRate)
                               : kShortestWindowFrameSec;
}

// Sets a flag and nothing more, as logging or quitting is not allowed inside an asynchronous
// signal handler.
void OnInterrupt(int) {
    interrupted = 1;
}

// False means either no device or an output file that could not be started. Run treats it as fatal
// only when an output path was given, so a missing sound card alone does not end the session.
bool InstallAudio(bool headless, const std::string& audioOut) {
    AudioSystem::Install();
    if (headless) {
        VirtualAudioDevice* device = VirtualAudioDevice::Install();
        return device != nullptr && (audioOut.empty() || device->StartWriting(audioOut));
    }
    if (AudioSystem::SetDevice(std::make_unique<SdlAudioDevice>())) {
        return true;
    }
    // A machine without a sound card still plays, silently.
    Debug::LogWarning("Runtime: no audio device; playing without sound");
    return false;
}

// Sorts values in place.
std::pair<double, double> MedianAndP99(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    // Needs at least one value. 200 values give indices 100 and 198, a single value gives index 0
    // for both, and an even count takes the upper of the two middle values.
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 99 / 100)]};
}

} // namespace

int Runtime::Run(const RuntimeSettings& settings, const std::function<bool()>& boot) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    WindowSettings windowSettings;
    windowSettings.title = Application::productName();
    windowSettings.headless = settings.headless;
    windowSettings.width = settings.width;
    windowSettings.height = settings.height;
    std::unique_ptr<Window> window;
    // With noRender the pointer stays null, and the timing code below then has no present time to
    // subtract.
    if (!settings.noRender) {
        window = Window::Open(windowSettings);
        if (!window) {
            Debug::LogError("Runtime: cannot open the window; try --headless");
            return 1;
        }
        GlyphAtlas::Prepare(window->renderer(), Window::deviceGeneration());
    }
    // Only a desktop session hands links to the desktop; headless runs log them.
    Application::SetOpensUrls(!settings.headless);
    VirtualClock* virtualClock = nullptr;
    if (settings.headless) {
        auto clock = std::make_unique<VirtualClock>();
        // Time takes ownership of the clock. The raw pointer is kept to advance it, and being
        // non-null also tells the loop to skip the frame sleep.
        virtualClock = clock.get();
        Time::SetClock(std::move(clock));
    } else {
        Time::SetClock(std::make_unique<SteadyClock>());
    }

    RenderSystem::Install();
    UISystem::Install();
    PhysicsSystem::Install();
    if (!settings.headless) {
        ControllerRumble::Install();
    }
    if (!InstallAudio(settings.headless, settings.audioOut) && !settings.audioOut.empty()) {
        Debug::LogError("Runtime: cannot write the audio to '" + settings.audioOut + "'");
        AudioSystem::Reset();
        return 1;
    }

    int exitCode = 0;
    if (!settings.screenshot.empty()) {
        auto request = ParseScreenshotArgument(settings.screenshot);
        if (!request) {
            return 2;
        }
        // Captures exitCode by reference, so the callback must not run after Run has returned.
        // Saved or not, the screenshot ends the session.
        ScheduledScreenshot::Install(*request, [&exitCode](bool isSaved) {
            if (!isSaved) {
                exitCode = 1;
            }
            PlayerLoop::Quit();
        });
    }

    if (!boot()) {
        Debug::LogError("Runtime: start-up failed; see the lines above");
        AudioSystem::Reset();
        return 1;
    }

    long frames = 0;
    // Read after boot, so start-up time does not count towards settings.seconds.
    double startSec = Time::clock().NowSec();
    // Real time each frame took, with and without handing the frame to the
    // driver, for the summary line at the end.
    std::vector<double> frameMs;
    std::vector<double> workMs;
    std::vector<double> workCpuMs;
    while (!PlayerLoop::isQuitRequested()) {
        // Checked between ticks, so a signal lets the current frame finish first.
        if (interrupted) {
            Debug::Log("Runtime: interrupted; quitting");
            PlayerLoop::Quit();
            break;
        }
        if (settings.frames && frames >= *settings.frames) {
            break;
        }
        // The slack allows for rounding: sixty steps of 1/60 s may sum to slightly under 1.0,
        // which would otherwise cost one extra frame.
        if (settings.seconds && Time::clock().NowSec() - startSec >= *settings.seconds - 1e-9) {
            break;
        }
        double frameStartSec = Time::clock().NowSec();
        if (virtualClock) {
            // Advanced before the tick, so the first headless frame already sees one step of time
            // gone by.
            virtualClock->Advance(kHeadlessFrameSec);
        }
        const auto tickStart = std::chrono::steady_clock::now();
        // CPU time is measured beside wall time because it leaves out periods in which the thread
        // is blocked or descheduled.
        const double tickStartCpuSec = ThreadCpuSec();
        PlayerLoop::Tick();
        const double tickCpuMs = (ThreadCpuSec() - tickStartCpuSec) * 1000.0;
        workCpuMs.push_back(window ? std::max(0.0, tickCpuMs - window->lastPresentCpuMs()) : tickCpuMs);
        const double tickMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tickStart).count();
        frameMs.push_back(tickMs);
        // A 12 ms tick with a 9 ms present counts as 3 ms of work. The clamp covers the two being
        // measured separately, where the difference could fall just below zero.
        workMs.push_back(window ? std::max(0.0, tickMs - window->lastPresentMs()) : tickMs);
        ++frames;
        FrameTimeline::EndFrame();
        if (!virtualClock) {
            const double shortestSec = ShortestWindowFrameSec(Application::targetFrameRate());
            double spentSec = Time::clock().NowSec() - frameStartSec;
            if (spentSec < shortestSec) {
                // At a target of 60, a 10 ms frame leaves 6.67 ms, rounded to 7 because SDL_Delay
                // takes whole milliseconds. Under half a millisecond rounds to 0.
                SDL_Delay(static_cast<Uint32>(std::lround((shortestSec - spentSec) * 1000.0)));
            }
        }
    }
    // True when the frame or time limit ended the loop; every other way out has already called
    // Quit.
    if (!PlayerLoop::isQuitRequested()) {
        PlayerLoop::Quit();
    }
    // Skipped when no frame ran, since the median of an empty list would index out of range.
    if (!frameMs.empty()) {
        const double longest = *std::max_element(frameMs.begin(), frameMs.end());
        const auto [median, p99] = MedianAndP99(frameMs);
        const auto [workMedian, workP99] = MedianAndP99(workMs);
        const auto [cpuMedian, cpuP99] = MedianAndP99(workCpuMs);
        char line[400];
        std::snprintf(line, sizeof line,
                      "Runtime: %ld frames; frame work median %.2f ms, 99th percentile %.2f ms; "
                      "without the present median %.2f ms, 99th percentile %.2f ms; "
                      "main-thread CPU without the present median %.2f ms, 99th percentile %.2f ms; "
                      "longest frame %.1f ms",
                      frames, median, p99, workMedian, workP99, cpuMedian, cpuP99, longest);
        Debug::Log(line);
    }
    logging::ReportRepeatedFailures();
    AudioSystem::Reset();
    // Still 0 here unless a scheduled screenshot could not be saved.
    return exitCode;
}

} // namespace engine
