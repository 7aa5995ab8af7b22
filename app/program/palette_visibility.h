#pragma once
// Tab and T hide every floating pane, palette and pad of the main window
// at once and bring back the ones that were shown. Which windows stood
// visible is recorded when they are hidden, so a second press shows
// exactly those again, and a program that ends while they are hidden
// still starts the next time with them shown.

class ZnSketchRondel;
class ZnEditorController;

class ZnPaletteVisibility {
public:
    // The Rondel collapses to its nub with the palettes; null has none.
    explicit ZnPaletteVisibility(ZnSketchRondel* rondel) : m_rondel(rondel) {}
    ~ZnPaletteVisibility();
    ZnPaletteVisibility(const ZnPaletteVisibility&) = delete;
    ZnPaletteVisibility& operator=(const ZnPaletteVisibility&) = delete;

    void toggle();
    bool palettesShown() const { return m_shown; }

private:
    // The windows of one kind: a palette, a pane, or both.
    struct Item {
        ZnEditorController* palette = nullptr;
        ZnEditorController* pane = nullptr;
        bool wasShown = false;
    };
    enum { kBrushes, kBrushEditor, kColourEditor, kLayers, kTools, kMarlo, kItems };

    void hide();
    void show();
    // The stored visibility of each recorded window, for the next start.
    void storeRecordedVisibility();
    void collectItems();

    ZnSketchRondel* m_rondel;
    Item m_items[kItems];
    bool m_padWasShown = false;
    bool m_colourPadWasShown = false;
    bool m_rondelWasNub = false;
    bool m_shown = true;
};
