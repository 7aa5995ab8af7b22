#pragma once
// The Rondel as the canvas view controller sees it. The corner widget sits
// above the canvas in the layering, so the program lends it through this
// port; the controller places the canvas beside it and switches its modes.

class ZnRondelPort {
public:
    virtual ~ZnRondelPort() = default;
    // Left-handed: the widget sits in the lower-right corner.
    virtual void setMirrored(bool leftHanded) = 0;
    virtual bool isMirrored() const = 0;
    // Collapsed to its nub.
    virtual void setNubMode(bool nub) = 0;
    // The widget's size in view pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
};
