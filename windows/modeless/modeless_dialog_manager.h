#pragma once
// ZnModelessDialogManager: the one keeper of where the floating editors,
// palettes and panes were, how large, where docked and whether open, as
// nineteen user preferences. It restores the open editors at start-up and
// resets groups of the values when the user restores factory settings; it
// opens and closes nothing else. A position or size of (32767, 32767) means
// never placed. User-interface thread only.

#include "services/preferences/preference_reset_handler.h"

#include "platform/w32/core/types.h"

class ZnModelessDialogManager : public kyPreferenceResetEventHandler {
public:
    // Reset kinds: bit 1 the brush group, 2 the colour group, 8 the tool and
    // layer group, 16 all of them.
    enum ResetKind { kBrushes = 1, kColors = 2, kTools = 8, kEverything = 16 };

    static ZnModelessDialogManager& instance();
    ~ZnModelessDialogManager() override;

    void brushEditorPosition(int& x, int& y) const;
    void setBrushEditorPosition(int x, int y);
    bool isBrushEditorVisible() const;
    void setBrushEditorVisible(bool visible);
    void brushPalettePosition(int& x, int& y) const;
    void setBrushPalettePosition(int x, int y);
    bool isBrushPaletteVisible() const;
    void setBrushPaletteVisible(bool visible);
    int brushPaletteDockPosition() const;
    void setBrushPaletteDockPosition(int position);
    void brushPaletteSize(int& width, int& height) const;
    void setBrushPaletteSize(int width, int height);
    void marloLibraryPosition(int& x, int& y) const;
    void setMarloLibraryPosition(int x, int y);
    bool isMarloLibraryVisible() const;
    void setMarloLibraryVisible(bool visible);
    void colorEditorPosition(int& x, int& y) const;
    void setColorEditorPosition(int x, int y);
    void colorEditorSize(int& width, int& height) const;
    void setColorEditorSize(int width, int height);
    void colorEditorPaletteSize(int& width, int& height) const;
    void setColorEditorPaletteSize(int width, int height);
    bool isColorEditorVisible() const;
    void setColorEditorVisible(bool visible);
    void layersEditorPosition(int& x, int& y) const;
    void setLayersEditorPosition(int x, int y);
    bool isLayersEditorVisible() const;
    void setLayersEditorVisible(bool visible);
    void imageColorEditorPosition(int& x, int& y) const;
    void setImageColorEditorPosition(int x, int y);
    void imageColorEditorSize(int& width, int& height) const;
    void setImageColorEditorSize(int width, int height);
    void toolPalettePosition(int& x, int& y) const;
    void setToolPalettePosition(int x, int y);
    bool isToolPaletteVisible() const;
    void setToolPaletteVisible(bool visible);
    int toolPaletteDockPosition() const;
    void setToolPaletteDockPosition(int position);

    // Opens what was open when the program last ended; once, after the
    // main window exists.
    void restoreVisibleEditors();

    void beforeReset(int kind) override;
    void afterReset(int kind) override;

private:
    ZnModelessDialogManager();

    w32::POINT* m_brushEditorPosition;
    bool* m_brushEditorVisible;
    w32::POINT* m_brushPalettePosition;
    bool* m_brushPaletteVisible;
    int* m_brushPaletteDockPosition;
    w32::POINT* m_brushPaletteSize;
    w32::POINT* m_marloLibraryPosition;
    bool* m_marloLibraryVisible;
    w32::POINT* m_colorEditorPosition;
    w32::POINT* m_colorEditorSize;
    w32::POINT* m_colorEditorPaletteSize;
    bool* m_colorEditorVisible;
    w32::POINT* m_layersEditorPosition;
    bool* m_layersEditorVisible;
    w32::POINT* m_imageColorEditorPosition;
    w32::POINT* m_imageColorEditorSize;
    w32::POINT* m_toolPalettePosition;
    bool* m_toolPaletteVisible;
    int* m_toolPaletteDockPosition;
};
