#pragma once
// GetSystemMetrics indices for the thickness of a window's vertical and
// horizontal scroll bar (17 pixels here).

namespace w32 {

constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;

}  // namespace w32
