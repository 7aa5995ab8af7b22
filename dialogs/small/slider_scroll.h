#pragma once
// The trackbar scroll codes a slider dialog reacts to: line and page steps,
// thumb position and track, top and bottom move the value; the end of
// tracking is answered without a change.

inline bool isSliderMove(int code) { return code >= 0 && code <= 7; }
inline bool isSliderEnd(int code) { return code == 8; }
