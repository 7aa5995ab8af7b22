#pragma once
// The floating tool palette in the program, only while the palette UI is
// forced: made hidden over the main frame, its presses performed through
// the marking-menu tool, its buttons following tool switches, the symmetry
// switches and each new document's undo stack, entered in the editors'
// slot that the Window menu and the recorded display action toggle, shown
// at start-up as it was left and closed before the frame goes.
#include "platform/w32/core/types.h"

#include <memory>

class ZnToolPaletteWiring {
public:
    // After the frame, its canvas and tools exist; nothing without the
    // palette UI.
    explicit ZnToolPaletteWiring(w32::HWND frame);
    ~ZnToolPaletteWiring();
    ZnToolPaletteWiring(const ZnToolPaletteWiring&) = delete;
    ZnToolPaletteWiring& operator=(const ZnToolPaletteWiring&) = delete;

    void shutDown();

private:
    struct Slot;
    std::unique_ptr<Slot> m_slot;
};
