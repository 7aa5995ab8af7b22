#pragma once
// ZnWinEyeDropper: picks the colour of any pixel of the virtual screen. An
// invisible window covers every monitor and takes the mouse capture; a
// loop of its own previews the colour under the pointer as it moves and
// ends on a button or pen release, on the release of Alt, or when the
// capture is lost.
#include "platform/w32/core/types.h"

#include <cstdint>

struct ZnPickedColor {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

// The eyedropper as the tools see it: the preview shows a colour in the
// colour editor and the view while the pick runs.
class ZnEyeDropper {
public:
    virtual ~ZnEyeDropper() = default;
    // True when a colour was read; the other two words are not used.
    virtual bool pick(ZnPickedColor& color, w32::WPARAM unused1 = 0, w32::LPARAM unused2 = 0) = 0;
    virtual void preview(const ZnPickedColor& color);

    bool altMode = false;      // the pick was started by holding Alt
    bool altReleased = false;  // Alt went up during an Alt-mode pick
    bool unavailable = false;  // no colour can be taken: other cursor, no preview
};

// The canvas view the eyedropper borrows the input from: its window (the
// covering window's owner) and its tablet input, which is off during the
// pick.
class ZnEyeDropperView {
public:
    virtual ~ZnEyeDropperView() = default;
    virtual w32::HWND window() = 0;
    virtual w32::HINSTANCE module() = 0;
    virtual void suspendTabletInput() = 0;
    // Mouse tracking restarted and the tablet packets of the pick dropped
    // before the tablet input comes back.
    virtual void trackMouse() = 0;
    virtual void discardMessages(w32::UINT message) = 0;
    virtual void resumeTabletInput() = 0;

    // The current view's, or null.
    static ZnEyeDropperView*& current();
};

class ZnWinEyeDropper : public ZnEyeDropper {
public:
    bool pick(ZnPickedColor& color, w32::WPARAM unused1 = 0, w32::LPARAM unused2 = 0) override;
};

ZnEyeDropper* createEyeDropper();
