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

// What building the Rondel takes from the layers above: the widget itself
// (kept by the maker) and the two actions that restore the last run's brush
// and window modes.
class ZnRondelMaker {
public:
    virtual ~ZnRondelMaker() = default;
    virtual ZnRondelPort* makeRondel() = 0;
    // Submits the brush change to that brush command.
    virtual void changeBrush(int brushCommand) = 0;
    // Submits the window-state change; performing it comes back to the
    // controller's applyWindowState.
    virtual void submitWindowState(bool nub, bool fullScreen, bool leftHanded) = 0;
};
