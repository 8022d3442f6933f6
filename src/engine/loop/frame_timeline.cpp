#include "engine/loop/frame_timeline.h"

#include "engine/core/log.h"
#include "engine/lifetime/engine_state.h"

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace engine {
namespace {

double MonotonicSec() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// How long ago the process started, from the kernel's record of it (clock
// ticks since boot, so to about 10 ms); none where that cannot be read.
std::optional<double> SecSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields counted here follow its ')'.
    const std::size_t nameEnd = stat.rfind(')');
    const long ticksPerSec = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (nameEnd == std::string::npos || ticksPerSec <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // The start time is field 22; the state, field 3, is the first after the name.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            const double startSec = std::stod(field) / static_cast<double>(ticksPerSec);
            const double nowSec = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
            return std::max(0.0, nowSec - startSec);
        }
    }
    return std::nullopt;
}

struct Timeline {
    long frames = 0;
    double firstFrameEndSec = 0.0; // monotonic
    double lastFrameEndSec = 0.0;
    double longestGapSec = 0.0;
    long longestGapFrame = -1;
    // Monotonic time of the process start, measured once.
    std::optional<double> processStartSec;
    std::vector<std::string> pending;
    std::set<std::string> logged;
    // The last mark logged, its frame, and the longest gap since (its own frame's included).
    std::string lastLogged;
    long lastLoggedFrame = -1;
    double longestGapSinceLoggedSec = 0.0;
};

Timeline& State() {
    static Timeline timeline;
    return timeline;
}

double ProcessStartSec(Timeline& timeline) {
    if (!timeline.processStartSec) {
        const std::optional<double> age = SecSinceProcessStart();
        timeline.processStartSec = MonotonicSec() - age.value_or(0.0);
    }
    return *timeline.processStartSec;
}

} // namespace

void FrameTimeline::MarkFirst(const std::string& what) {
    Timeline& timeline = State();
    if (!timeline.logged.contains(what) &&
        std::find(timeline.pending.begin(), timeline.pending.end(), what) == timeline.pending.end())
        timeline.pending.push_back(what);
}

void FrameTimeline::EndFrame() {
    Timeline& timeline = State();
    const double startSec = ProcessStartSec(timeline);
    const double nowSec = MonotonicSec();
    const double gapSec = timeline.frames == 0 ? 0.0 : nowSec - timeline.lastFrameEndSec;
    if (timeline.frames == 0) {
        timeline.firstFrameEndSec = nowSec;
    } else if (gapSec > timeline.longestGapSec) {
        timeline.longestGapSec = gapSec;
        timeline.longestGapFrame = timeline.frames;
    }
    timeline.lastFrameEndSec = nowSec;
    timeline.longestGapSinceLoggedSec = std::max(timeline.longestGapSinceLoggedSec, gapSec);
    for (const std::string& what : timeline.pending) {
        std::string since;
        if (!timeline.lastLogged.empty())
            since = fmt::format("; since the frame with {} (frame {}), {:.1f} ms", timeline.lastLogged,
                                timeline.lastLoggedFrame, timeline.longestGapSinceLoggedSec * 1000.0);
        Debug::Log(fmt::format("Runtime: first frame with {}: frame {}, {:.0f} ms after the process started "
                               "(first frame at {:.0f} ms); longest gap between frames until then {:.1f} ms, "
                               "before frame {}{} (monotonic clock {:.6f} s)",
                               what, timeline.frames, (nowSec - startSec) * 1000.0,
                               (timeline.firstFrameEndSec - startSec) * 1000.0,
                               timeline.longestGapSec * 1000.0, timeline.longestGapFrame, since, nowSec));
        timeline.logged.insert(what);
    }
    if (!timeline.pending.empty()) {
        // The marked frame holds the work that its mark starts, so its gap counts towards the next.
        timeline.lastLogged = timeline.pending.back();
        timeline.lastLoggedFrame = timeline.frames;
        timeline.longestGapSinceLoggedSec = gapSec;
    }
    timeline.pending.clear();
    ++timeline.frames;
}

void FrameTimeline::Reset() {
    State() = Timeline{};
}

} // namespace engine

namespace engine_state {
void ResetFrameTimeline() {
    engine::FrameTimeline::Reset();
}
} // namespace engine_state
