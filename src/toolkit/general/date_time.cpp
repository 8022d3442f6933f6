#include "toolkit/general/date_time.h"

#include <chrono>
#include <ctime>

namespace Varnel {

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime(UnixEpochTicks + sinceEpoch * 10);
}

DateTime DateTime::Now() {
    const DateTime utc = UtcNow();
    // The zone offset of this moment: the local calendar fields read back as
    // if they were UTC, minus the moment itself.
    const std::time_t moment = static_cast<std::time_t>((utc.Ticks - UnixEpochTicks) / TicksPerSecond);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return utc;
    }
    const std::int64_t offsetSec = static_cast<std::int64_t>(local.tm_gmtoff);
    return DateTime(utc.Ticks + offsetSec * TicksPerSecond);
}

} // namespace Varnel
