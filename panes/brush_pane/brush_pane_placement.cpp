// Where the brush pane goes: its stored or default frame, dragging with
// the library open, and the frame it stores.
#include "panes/brush_pane/brush_pane.h"

#include "ui/factory.h"
#include "windows/modeless/modeless_dialog_manager.h"

// Succeeds in both cases: with the stored place if there is one, otherwise with a default derived
// from the main window. A position or a size counts as missing only when both of its values are
// kUnplaced, so one coordinate that happens to equal kUnplaced is still used.
bool ZnBrushPane::savedFrame(kyUI::Rectangle& frame)
{
    ZnModelessDialogManager& manager = ZnModelessDialogManager::instance();
    int x = kUnplaced, y = kUnplaced, width = kUnplaced, height = kUnplaced;
    manager.brushPalettePosition(x, y);
    manager.brushPaletteSize(width, height);
    const bool placed = !(x == kUnplaced && y == kUnplaced) && !(width == kUnplaced && height == kUnplaced);
    if (placed) {
        // The stored width is not used: the pane always comes back with two
        // columns.
        frame = kyUI::Rectangle(x, y, kFullWidth, height);
        return true;
    }
    // The default puts y + height 160 short of the main window's. With a main frame at y 0 and
    // height 1000 and a pane height of 400, y becomes 440.
    const int h = visiblePaneHeight();
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    const kyUI::Rectangle s = main ? main->frame() : kyUI::Rectangle(0, 0, 0, 0);
    frame = kyUI::Rectangle(s.x(), s.y() + s.height() - h - 160, kFullWidth, h);
    return true;
}

int ZnBrushPane::dockCode() { return ZnModelessDialogManager::instance().brushPaletteDockPosition(); }

void ZnBrushPane::afterCreate(kyUI::Window*)
{
    placeWindow();
    closeNameEditor();
}

bool ZnBrushPane::placeWindow()
{
    const bool placed = ZnPane::placeWindow();
    if (placed) {
        closeNameEditor();
        // The frame may have come back with another height, so the brush lines and side edges are
        // fitted to it here.
        setPaneHeight(int(frame().height()));
    }
    return placed;
}

void ZnBrushPane::closeNameEditor()
{
    // Losing the focus ends an edit and reports its text.
    if (!m_nameEditor)
        return;
    m_nameEditor->setFocus(false);
    m_nameEditor->setVisible(false);
}

bool ZnBrushPane::mayRename(ZnPanEditableTextItem* item)
{
    if (item == m_brushNameItem.get())
        return brushController()->currentBrushExists();
    if (item == m_brushTypeItem.get() || item == m_brushSetItem.get())
        return false;
    // Whatever is neither the brush name, the type nor the set item falls under the palette's rule
    // for renaming sets.
    return brushController()->palette().canRenameBrushSet();
}

bool ZnBrushPane::dragWindow(kyUI::MouseEvent& event)
{
    m_dragPointer = event.screenPoint();
    if (event.isInitialPress())
        m_dragPress = m_dragPointer;
    return ZnPane::dragWindow(event);
}

bool ZnBrushPane::adjustPosition(double& x, double& y)
{
    m_dockSnapAllowed = true;
    if (m_libraryShown) {
        // Pulling the pane more than 8 towards the side where the library is open turns docking
        // off for this move. With side 0, a shift of -9 does so and -8 does not; x and y are then
        // left as they came in.
        const double moved = m_dragPointer.x - m_dragPress.x;
        if ((m_librarySide == 0 && moved < -8) || (m_librarySide == 1 && moved > 8))
            m_dockSnapAllowed = false;
    }
    return m_dockSnapAllowed ? ZnPane::adjustPosition(x, y) : true;
}

bool ZnBrushPane::windowMoved(kyUI::Window* window)
{
    // The base handler is skipped while docking is off, but the controller hears of the move
    // either way.
    const bool moved = m_dockSnapAllowed && ZnPane::windowMoved(window);
    if (ZnPaneController* linked = controller())
        linked->paneMoved();
    return moved;
}

void ZnBrushPane::hide()
{
    hideLibrary();
    ZnPane::hide();
}

kyUI::Rectangle ZnBrushPane::paletteFrame()
{
    // The stored place never includes the library panel.
    kyUI::Rectangle f = frame();
    if (!m_libraryShown)
        return f;
    // With side 0 the library takes the left part of the frame, so the palette column starts
    // kFullWidth before the right edge.
    const double x = m_librarySide == 0 ? f.x() + (f.width() - kFullWidth) : f.x();
    return kyUI::Rectangle(x, f.y(), kFullWidth, f.height());
}

w32::HWND ZnBrushPane::nativeWindow() { return win32Window(); }
