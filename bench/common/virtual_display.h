#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// An X server of the benchmark's own (Xvfb, 1280x1024, 24-bit), so that a run
// can draw in a real GL window on a machine without a display. The server is
// stopped when this goes. Runs started with environment() are measured alone:
// the server is not their child.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // "DISPLAY=:N" once the server is ready; empty when Xvfb is not installed
    // or did not start within a few seconds.
    const std::string& environment() const { return displayEntry; }

private:
    pid_t server = 0;
    std::string displayEntry;
};

} // namespace bench
