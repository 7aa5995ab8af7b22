#pragma once
// ZnPaneMgr: the process-wide owner of the pane windows, one slot per pane
// kind, each pane made on its first request; and the hidden toolkit main
// window that owns every pane window, handed to the toolkit by an explicit
// start-up step.

#include <vector>

namespace kyUI {
class FakeMainWindow;
}

class ZnPane;
class ZnTestPane;

class ZnPaneMgr {
public:
    enum Slot {
        ToolPaneSlot = 0,
        BrushPaneSlot = 1,
        LayerPaneSlot = 3,
        TestPaneSlot = 4,
        NotificationPaneSlot = 6,
        GalleryWindowSlot = 7,
        SlotCount = 8,
    };

    ZnPaneMgr();
    virtual ~ZnPaneMgr();
    ZnPaneMgr(const ZnPaneMgr&) = delete;
    ZnPaneMgr& operator=(const ZnPaneMgr&) = delete;

    // Built at the first call, destroyed at exit.
    static ZnPaneMgr& instance();

    // The slot's pane when it is of class P, else a new one made for it.
    template <class P>
    P* paneIn(int slot)
    {
        if (P* held = dynamic_cast<P*>(at(slot)))
            return held;
        P* made = new P;
        store(slot, made);
        return made;
    }
    ZnTestPane* testPane();

    // Closes and lets go of every pane in slot order; the table is empty
    // afterwards (a later getter starts a new one).
    void destroyPanes();
    int slotCount() const { return static_cast<int>(m_panes.size()); }
    ZnPane* at(int slot) const;

private:
    void store(int slot, ZnPane* pane);
    std::vector<ZnPane*> m_panes;  // each retained
};

// The start-up step that gives the toolkit its hidden main window (the owner
// of every pane window, whose frame the panes dock to); it needs the
// installed toolkit factory. A second call returns the window made first.
kyUI::FakeMainWindow* createFakeMainWindow();
// Lets go of the hidden main window; its end takes the panes down with it.
void releaseFakeMainWindow();
