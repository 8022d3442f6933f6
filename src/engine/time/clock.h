#pragma once

#include <memory>

namespace engine {

// Where the frame loop reads real time from. The game uses the steady clock;
// tests and headless runs use a virtual clock that only moves when stepped.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary origin.
    virtual double NowSec() const = 0;
};

class SteadyClock final : public Clock {
public:
    double NowSec() const override;
};

// Seconds of processor time the calling thread has used: unlike wall time,
// it does not grow while the thread waits or another process has the core,
// so frame statistics on a busy machine stay meaningful.
double ThreadCpuSec();

class VirtualClock final : public Clock {
public:
    double NowSec() const override { return nowSec; }
    void Advance(double seconds) {
        if (seconds > 0.0)
            nowSec += seconds;
    }

private:
    double nowSec = 0.0;
};

} // namespace engine
