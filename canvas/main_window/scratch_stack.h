#pragma once
// A layer stack of its own, for reading a file whole without touching the
// stack the canvas shows. It has no view (nothing it does is drawn), it is
// the current stack while it lives (a stack paints only while it is
// current) and it records no undo; when it ends, the stack that was current
// and the undo state come back and it is deleted.

class ZnScratchStack {
public:
    ZnScratchStack();
    ~ZnScratchStack();
    ZnScratchStack(const ZnScratchStack&) = delete;
    ZnScratchStack& operator=(const ZnScratchStack&) = delete;

    // The stack's index, or -1 when no slot was free.
    int index() const { return m_index; }

private:
    int m_previous;
    bool m_undoWasSuspended;
    int m_index;
};
