#pragma once
// ZnSnapTool: the side of a drawing guide (ruler, ellipse, french curve)
// that brush strokes follow. While a guide is on it is the process-wide
// active snap guide: the view controller offers it presses and drags before
// the tools (so its handles move it), and the brush asks it how the paint
// core interpolates a stroke and moves every sample onto it, however far
// from the guide the sample was made.
//
// The active guide is a plain pointer, not owned (the tool manager owns
// every tool); a guide's deactivation clears it without checking that it is
// the one active, so switching guides closes the old one first.
class ZnPenEvent;

class ZnSnapTool {
public:
    // The paint core's interpolation for a stroke along the guide: 0
    // straight segments, 2 along interpolationCurve (smooth when null).
    virtual int interpolationMode() const = 0;
    // The curve record the paint core follows, or null.
    virtual void* interpolationCurve() const { return nullptr; }
    // Replaces the point (view pixels) by the point of the guide the stroke
    // follows.
    virtual void snapPoint(float& x, float& y) const = 0;
    // Turns the guide off.
    virtual void close() = 0;
    // A press or drag offered to the guide: true when one of its handles
    // took it, and the event then goes no further.
    virtual bool penDown(const ZnPenEvent& event) = 0;
    virtual bool penDrag(const ZnPenEvent& event) = 0;

    // Null when no guide is on.
    static ZnSnapTool* activeSnapTool();
    void makeActiveSnapTool();
    static void clearActiveSnapTool();

protected:
    ZnSnapTool() = default;
    ~ZnSnapTool() = default;
};
