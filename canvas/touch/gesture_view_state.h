#pragma once
// The values of the view transform that a two-finger gesture drives, and the
// tolerance comparison the gestures use.
#include <cmath>

struct ZnGestureViewState {
    float panX = 0.0f;
    float panY = 0.0f;
    float scale = 1.0f;
    float rotation = 0.0f;  // degrees
    float centreX = 0.0f;
    float centreY = 0.0f;
};

inline bool nearlyEqual(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }
