#pragma once
// The panes in the program: the hidden toolkit main window attached to the
// frame (the owner the panes dock to), the tool pane, the layer pane and the
// brush pane entered in the editors' slots that the Window menu and the recorded
// display actions toggle, each shown at start-up as it was left, the
// tool pane following tool switches and each new document's undo stack,
// and the panes closed before the frame goes.
#include "platform/w32/core/types.h"

#include <memory>

class ZnPaneWiring {
public:
    // After the frame, its canvas and tools exist.
    explicit ZnPaneWiring(w32::HWND frame);
    ~ZnPaneWiring();
    ZnPaneWiring(const ZnPaneWiring&) = delete;
    ZnPaneWiring& operator=(const ZnPaneWiring&) = delete;

    void shutDown();

private:
    struct Slots;
    std::unique_ptr<Slots> m_slots;
    bool m_attached = false;
};
