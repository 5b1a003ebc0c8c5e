// The directions a scrolling view moves its content in.
#pragma once

namespace engine {

enum class ScrollDirection { Vertical, Horizontal, Both };

inline bool scrollsX(ScrollDirection d) { return d != ScrollDirection::Vertical; }
inline bool scrollsY(ScrollDirection d) { return d != ScrollDirection::Horizontal; }

} // namespace engine
