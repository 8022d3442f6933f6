#include "engine/time/clock.h"

#include <chrono>

namespace engine {

double SteadyClock::NowSec() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
