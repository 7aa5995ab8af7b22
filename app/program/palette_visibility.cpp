#include "app/program/palette_visibility.h"

#include "app/program/colour_pad_wiring.h"
#include "marking_menus/rondel/sketch_rondel.h"
#include "tools/pads/brush_resize_pad.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

bool isShown(ZnEditorController* editor) { return editor && editor->isShown(); }

void hideShown(ZnEditorController* editor)
{
    if (isShown(editor))
        editor->hide();
}

}  // namespace

ZnPaletteVisibility::~ZnPaletteVisibility()
{
    if (!m_shown)
        storeRecordedVisibility();
}

void ZnPaletteVisibility::collectItems()
{
    const ZnEditorControllers& editors = ZnEditorControllers::installed();
    const bool palettes = isPaletteUIForced();
    const bool panes = isPaneUIEnabled();
    const auto pair = [&](int item, ZnEditorController* palette, ZnEditorController* pane) {
        m_items[item].palette = palettes ? palette : nullptr;
        m_items[item].pane = panes ? pane : nullptr;
    };
    pair(kBrushes, editors.brushPalette, editors.brushPane);
    pair(kLayers, editors.layersEditor, editors.layerPane);
    pair(kTools, editors.toolPalette, editors.toolPane);
    // The editors float in either kind of interface.
    m_items[kBrushEditor].palette = editors.brushEditor;
    m_items[kColourEditor].palette = editors.colorEditor;
    m_items[kMarlo].palette = editors.marloLibrary;
}

void ZnPaletteVisibility::toggle()
{
    if (m_shown)
        hide();
    else
        show();
}

void ZnPaletteVisibility::hide()
{
    collectItems();
    for (Item& item : m_items)
        item.wasShown = isShown(item.palette) || isShown(item.pane);
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    m_padWasShown = pad.isShown();
    m_colourPadWasShown = ZnColourPadWiring::isShown();
    m_rondelWasNub = m_rondel && m_rondel->isNub();

    for (Item& item : m_items) {
        hideShown(item.palette);
        hideShown(item.pane);
    }
    if (m_padWasShown)
        pad.toggleVisible();
    if (m_colourPadWasShown)
        ZnColourPadWiring::toggle();
    if (m_rondel)
        m_rondel->setNubMode(true);
    m_shown = false;
}

void ZnPaletteVisibility::show()
{
    for (Item& item : m_items) {
        if (!item.wasShown)
            continue;
        if (item.palette)
            item.palette->show();
        if (item.pane)
            item.pane->show();
    }
    if (m_padWasShown && !ZnBrushResizePad::instance().isShown())
        ZnBrushResizePad::instance().toggleVisible();
    if (m_colourPadWasShown && !ZnColourPadWiring::isShown())
        ZnColourPadWiring::toggle();
    if (m_rondel && !m_rondelWasNub)
        m_rondel->setNubMode(false);
    m_shown = true;
}

void ZnPaletteVisibility::storeRecordedVisibility()
{
    ZnModelessDialogManager& stored = ZnModelessDialogManager::instance();
    if (m_items[kBrushes].wasShown)
        stored.setBrushPaletteVisible(true);
    if (m_items[kBrushEditor].wasShown)
        stored.setBrushEditorVisible(true);
    if (m_items[kColourEditor].wasShown)
        stored.setColorEditorVisible(true);
    if (m_items[kLayers].wasShown)
        stored.setLayersEditorVisible(true);
    if (m_items[kTools].wasShown)
        stored.setToolPaletteVisible(true);
    if (m_items[kMarlo].wasShown)
        stored.setMarloLibraryVisible(true);
    if (m_padWasShown && !ZnBrushResizePad::instance().isShown())
        ZnBrushResizePad::instance().toggleVisible();
    if (m_colourPadWasShown && !ZnColourPadWiring::isShown())
        ZnColourPadWiring::toggle();
}
