#pragma once

namespace engine {

// Where content sits inside a box: text inside its rectangle, children inside
// a layout group. Row-major: upper row first, left column first.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1: the share of the free space left of (or above) the content.
inline float AnchorHorizontalShare(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
inline float AnchorVerticalShare(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

} // namespace engine
