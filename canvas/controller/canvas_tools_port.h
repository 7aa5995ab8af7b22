#pragma once
// What the canvas's windows ask of the tools, which sit above the canvas.
// The tool manager installs its side when it is made; until then there are
// no tools, and nothing is asked.
class ZnCanvasToolsPort {
public:
    virtual ~ZnCanvasToolsPort() = default;
    // Commits what a tool still holds before a command changes the document.
    virtual void finishPendingOperations() = 0;
    // Readies the tools for a picture that arrives as a floating selection:
    // the guides close, the stroke-shape mode is suspended, and a selection
    // tool becomes current (the lasso stays, any other tool gives way to the
    // rectangle selection).
    virtual void prepareForAddedImage() = 0;
    // Whether the lasso is the active tool; an added picture floats in it.
    virtual bool isLassoActive() const = 0;
    // Whether the brush-resize tool is active; while it is, the wheel does
    // not zoom.
    virtual bool isBrushResizeActive() const = 0;
};

// The installed side, or null while there are no tools.
ZnCanvasToolsPort* canvasToolsPort();
void setCanvasToolsPort(ZnCanvasToolsPort* port);
