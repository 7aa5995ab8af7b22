#pragma once
// The native side of toolkit objects. Portable objects talk to their
// platform only through these interfaces, which a platform factory fills.

#include "foundation/core/callback_signal.h"
#include "ui/geometry.h"

namespace kyUI {

class DumpContext;

class ToolkitImpl {
public:
    ToolkitImpl();
    virtual ~ToolkitImpl();
    ToolkitImpl(const ToolkitImpl&) = delete;
    ToolkitImpl& operator=(const ToolkitImpl&) = delete;

    virtual void dump(DumpContext& context, int indent);

    static int liveImplCount();

    kyRTB::Signal implDestroyedSignal;  // ToolkitImpl*
    kyRTB::Signal implSignal;
};

class ToolkitWindowImpl : public ToolkitImpl {
public:
    virtual void create() = 0;
    virtual void show() = 0;
    // Shows the window and runs a nested loop until endModal.
    virtual int runModal() = 0;
    virtual void endModal(int result) = 0;
    virtual void hide() = 0;
    virtual void close() = 0;
    virtual void setMode(bool minimised) = 0;
    virtual void setFrame(const Rectangle& frame) = 0;
    virtual void relayout() = 0;
    virtual void rebuildTooltips() = 0;
    virtual void invalidate(bool erase, const Rectangle* area) = 0;
    // Between the toolkit's upward y and the platform's downward y, in
    // screen coordinates (the same rule both ways).
    virtual void flipY(Point& point) = 0;
    virtual void workAreaFrame(Rectangle& frame) = 0;
    virtual void workAreaSize(int& width, int& height) = 0;
    virtual void update() = 0;
};

class ToolkitPanelWindowImpl : public ToolkitWindowImpl {
public:
    int runModal() override { return 0; }
    void endModal(int) override {}
};

class ToolkitTimerImpl : public ToolkitImpl {
public:
    // Fires every interval; a non-repeating timer is stopped before it fires.
    virtual void start() = 0;
    virtual void stop() = 0;
};

class ToolkitCursorImpl : public ToolkitImpl {
public:
    virtual bool load() = 0;
    virtual void activate() = 0;
    virtual void restore() = 0;
};

}  // namespace kyUI
