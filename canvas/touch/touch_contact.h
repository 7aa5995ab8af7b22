#pragma once
// One finger sample as the touch devices hand it to the gesture tracker,
// copied by value into queues and lists.

struct ZnTouchContact {
    enum Phase { kDown = 0, kMoved = 1, kUp = 2 };

    int id = 0;
    int phase = kDown;
    // Client pixels of the canvas window, y counted up from the bottom edge.
    float x = 0.0f;
    float y = 0.0f;
    // Millimetres on the touch surface.
    float physicalX = 0.0f;
    float physicalY = 0.0f;
    // The contact area; -1 when the device does not report it.
    float width = -1.0f;
    float height = -1.0f;
    // A real finger rather than a palm or a stray contact.
    bool confident = false;
    // Seconds on the device's stopwatch.
    double time = 0.0;
};
