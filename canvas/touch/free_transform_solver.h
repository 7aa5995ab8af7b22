#pragma once
// ZnFreeTransformSolver: the view transform that keeps the canvas under two
// moving fingers: pan and zoom from their distance, and rotation from the
// turn of the line between them when canvas rotation is on. Rotation snaps
// to 0 and 180 within 3 degrees; the reported zoom is quantised and clamped
// while the pan follows the unclamped ratio. Changes below 2 pixels of pan,
// 1 % of zoom and 1 degree are not reported.
#include "canvas/touch/gesture_view_state.h"

class ZnFreeTransformSolver {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    // The view state and the finger positions (view pixels) when the
    // transform starts.
    void begin(const ZnGestureViewState& view, Point a, Point b, bool rotationEnabled);
    // True when the state for these positions differs visibly from the one
    // last reported; `current` then holds it.
    bool update(Point a, Point b);

    const ZnGestureViewState& current() const { return m_current; }
    const ZnGestureViewState& start() const { return m_start; }

private:
    ZnGestureViewState m_start;
    ZnGestureViewState m_current;
    ZnGestureViewState m_lastSent;
    Point m_startA;
    Point m_startB;
    float m_startDistance = 0.0f;
    bool m_rotationEnabled = false;
};

// (x cos a + y sin a, y cos a - x sin a); unchanged below 1e-6 radians.
void rotate2D(float x, float y, float radians, float* outX, float* outY);
