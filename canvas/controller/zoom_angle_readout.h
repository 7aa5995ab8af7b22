#pragma once
// Where the canvas view controller shows the zoom and angle while a gesture
// turns or scales the view: the program's on-canvas readout badge, which
// lives above the canvas and is lent through this port.
#include "foundation/strings/istring.h"

class ZnZoomAngleReadout {
public:
    virtual ~ZnZoomAngleReadout() = default;
    virtual void show(const kyString::IString& text) = 0;
    virtual void hide() = 0;
};
