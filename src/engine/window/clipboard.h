#pragma once

#include <string>

namespace engine {

// The system clipboard. With a window it is the desktop's, through SDL;
// headless there is no desktop, and the text stays in the process. Main thread.
class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
};

} // namespace engine
