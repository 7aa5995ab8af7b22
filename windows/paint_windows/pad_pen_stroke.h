#pragma once
// A pad's pen stroke from press to release, for the windows that paint with
// the plain pen before tools exist: the pad's fine black pen, and strokes
// that start where the pen touched down and end where it left.

#include "windows/records/pen_event.h"

// The plain pen becomes the paint core's brush: black, thin and light, with
// the paint core's size and opacity ranges.
void usePadPenBrush();

class ZnPadPenStroke {
public:
    // Starts a stroke at the event; false when one is already running.
    bool begin(const ZnPenEvent& event);
    // One more sample; nothing without a running stroke.
    void moveTo(const ZnPenEvent& event);
    // The last sample and the end; nothing without a running stroke.
    void end(const ZnPenEvent& event);

private:
    void strokeTo(const ZnPenEvent& event, float pressure);

    float m_lastPressure = 0.0f;
};
