#pragma once
// What the brush pane's controller asks of the brush pane. The pane
// implements it and hands itself to the controller when it is made; until
// then the controller keeps its model up to date and draws nothing.
#include "platform/w32/core/types.h"
#include "ui/geometry.h"

class ZnPane;

class ZnBrushPaneLink {
public:
    virtual ~ZnBrushPaneLink() = default;
    virtual ZnPane* pane() = 0;
    virtual w32::HWND nativeWindow() = 0;
    // Re-reads the brush's label and pictures into its cells.
    virtual void refreshBrush(int brushId) = 0;
    // Marks the brush's cells, reveals its set and shows its information.
    virtual void selectBrush(int brushId, bool updateNow) = 0;
    virtual void refreshPreview() = 0;
    virtual void hideLibrary() = 0;
    // The library's sets rebuilt from the controller, the view kept.
    virtual void reloadLibrary() = 0;
    // Quick-access lines and library rebuilt from the controller.
    virtual void refresh() = 0;
    virtual void relayout() = 0;
    virtual void selectGroupAt(int index) = 0;
    // The window frame, limited to the palette column while the library is
    // open.
    virtual kyUI::Rectangle paletteFrame() = 0;
};
