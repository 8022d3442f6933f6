#pragma once

#include <string>

namespace engine {

// The start-up as a player sees it, in real time: from the process start to
// the first frame that shows something, and the longest gap between two
// frames until then. The frame loop's owner reports each finished frame; game
// code marks the frames worth timing. Main thread only.
class FrameTimeline {
public:
    // The frame now running is the first to show what ("the countdown"). At
    // its end one line is logged, once per name:
    //   Runtime: first frame with <what>: frame N, X ms after the process started
    //   (first frame at F ms); longest gap between frames until then G ms, before
    //   frame M; since the frame with <previous> (frame K), H ms (monotonic clock T s)
    // The "since" part, there once an earlier mark was logged, is the longest
    // gap from the frame of the mark logged last (that frame's own gap
    // included) to this one: the stall of a stretch such as a tap to the play.
    // The monotonic reading lets a parent process that started this one time
    // it exactly. Marks made where no frame loop reports frames are never
    // logged.
    static void MarkFirst(const std::string& what);
    // Called after each whole frame (drawn and handed to the display).
    static void EndFrame();
    // Forgets the frames and the marks, logged or not.
    static void Reset();
};

} // namespace engine
