/*
 * Turns the monotonic steady clock and the calling thread's processor clock into seconds held in
 * doubles, with 0 when the latter cannot be read.
 */
#include "engine/time/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

double SteadyClock::NowSec() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuSec() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace engine
