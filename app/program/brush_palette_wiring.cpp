/*
 * Creates the floating brush palette and publishes it through a small adapter in the shared editor
 * slot. Both objects exist together or not at all, so a null slot means there is nothing to close.
 */
#include "app/program/brush_palette_wiring.h"

#include "brush_editor/palette_window/win_brush_palette.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

// The palette as the editors' slots see it.
struct ZnBrushPaletteWiring::Slot : ZnEditorController {
    explicit Slot(ZnWinBrushPaletteController& palette) : palette(palette) {}
    bool isShown() override { return palette.isShown(); }
    void show() override { palette.show(); }
    void hide() override { palette.hide(); }

    ZnWinBrushPaletteController& palette;
};

ZnBrushPaletteWiring::ZnBrushPaletteWiring(w32::HWND frame)
{
    if (!frame || !isPaletteUIForced())
        return;
    m_palette = std::make_unique<ZnWinBrushPaletteController>(frame);
    m_slot = std::make_unique<Slot>(*m_palette);
    ZnEditorControllers::installed().brushPalette = m_slot.get();
    if (ZnModelessDialogManager::instance().isBrushPaletteVisible())
        m_slot->show();
}

ZnBrushPaletteWiring::~ZnBrushPaletteWiring() { shutDown(); }

void ZnBrushPaletteWiring::shutDown()
{
    // The destructor calls this again after an explicit shutdown, and the second call ends here.
    if (!m_slot)
        return;
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    // Another palette may have taken the entry since, and it must keep it.
    if (editors.brushPalette == m_slot.get())
        editors.brushPalette = nullptr;
    // Closing the window keeps the visibility the preferences recorded.
    m_palette->destroyWindow();
    // The adapter holds a reference to the palette, so it goes first.
    m_slot.reset();
    m_palette.reset();
}
