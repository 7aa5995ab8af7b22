#pragma once
// The floating brush palette in the program, only while the palette UI is
// forced: made hidden over the main frame once the panes exist, entered in
// the editors' slot that the Window menu, the close box's recorded action
// and the palette hotkeys toggle, shown at start-up as it was left, and
// closed before the frame goes. Without the palette UI nothing is made.
#include "platform/w32/core/types.h"

#include <memory>

class ZnWinBrushPaletteController;

class ZnBrushPaletteWiring {
public:
    explicit ZnBrushPaletteWiring(w32::HWND frame);
    ~ZnBrushPaletteWiring();
    ZnBrushPaletteWiring(const ZnBrushPaletteWiring&) = delete;
    ZnBrushPaletteWiring& operator=(const ZnBrushPaletteWiring&) = delete;

    void shutDown();

private:
    struct Slot;
    std::unique_ptr<ZnWinBrushPaletteController> m_palette;
    std::unique_ptr<Slot> m_slot;
};
