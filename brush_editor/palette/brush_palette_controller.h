#pragma once
// ZnBrushPaletteController: the model of brush organisation. It knows the
// current brush and brush set and performs the user's operations on the
// brush library (new, copy and delete brush; new, rename, delete, import and
// export set; moving a brush by drag and drop) with their confirmations and
// messages. The window that shows the brushes implements the display
// operations: the brush pane's proxy, and with the palette UI also the
// floating brush palette. Main thread only.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"
#include "services/preferences/preference_reset_handler.h"

class ZnBrushPaletteController : public kyPreferenceResetEventHandler {
public:
    static constexpr int kMaxSets = 18;  // New and Import Set stop here
    static constexpr int kFirstCustomBrush = 10000;
    static constexpr int kBuiltInBrushLimit = 23;  // ids below are built in
    static constexpr int kSetFileKind = 2;         // the choosers' zip filter

    ZnBrushPaletteController();
    ~ZnBrushPaletteController() override;
    ZnBrushPaletteController(const ZnBrushPaletteController&) = delete;
    ZnBrushPaletteController& operator=(const ZnBrushPaletteController&) = delete;

    // Window operations: the window that shows the palette answers them.
    virtual void addToolTip(int x, int y, int width, int height, const kyString::IString& text) = 0;
    virtual void clearToolTips() = 0;
    virtual void destroyWindow() = 0;
    // The first show of a run also brings up the brush-resize pad.
    virtual void show();
    virtual void hide();
    virtual bool isShown() = 0;
    // Redraws; rebuild re-reads the library first.
    virtual void refresh(bool rebuild) = 0;
    virtual void fitWindow() = 0;
    virtual void syncToCurrentBrush() = 0;
    // The file of an import or export (kind 1 xml, else zip); false when
    // the user chose none.
    virtual bool chooseImportFile(kyString::IString& path, int kind) = 0;
    virtual bool chooseExportFile(kyString::IString& path, int kind) = 0;
    // Where the set-name editor opens, on the screen.
    virtual void nameEditorOrigin(int& x, int& y) = 0;
    // The window that owns the palette's modal dialogs.
    virtual w32::HWND dialogOwner() { return nullptr; }
    // False while the brush editor captures a stamp from the canvas.
    virtual bool canChangeBrush();

    virtual void selectBrush(int brushId, int setIndex, bool apply);
    // The end of a drag: the current brush goes to the place of targetId.
    virtual void dropBrush(int targetId, int setIndex);
    virtual int currentBrush() const { return m_currentBrush; }
    virtual int currentBrushSet() const { return m_currentBrushSet; }
    virtual bool isBrushMovable(int brushId);
    virtual bool isCurrentBrushMovable() { return isBrushMovable(m_currentBrush); }
    virtual void noteSetChange(int) {}
    virtual void noteChange() {}

    // The user's operations; false where the user cancelled or the library
    // refused (as each says).
    virtual bool newCustomBrush();
    virtual bool deleteBrush();
    virtual bool copyBrush();
    virtual bool newBrushSet();
    virtual bool deleteBrushSet();
    virtual bool renameBrushSet();
    virtual bool importBrushSet();
    virtual bool exportBrushSet();

    virtual bool canCreateCustomBrush();
    virtual bool canAddBrushSet();
    virtual bool canImportBrushSet() { return canAddBrushSet(); }
    virtual bool canExportBrushSet();
    virtual bool canRenameBrushSet() { return canExportBrushSet(); }
    virtual bool canDeleteBrushSet();
    virtual bool canDeleteBrush();
    virtual bool canAddBrush();
    virtual void refreshPalette() { refresh(false); }

    // Bit 0 of kind (the brush palette): the factory sets come back.
    void beforeReset(int kind) override;
    void afterReset(int) override {}

    void refreshRebuild() { refresh(true); }
    void refreshKeep() { refresh(false); }
    void setCurrentBrushSet(int index) { m_currentBrushSet = index; }
    static int clampSetIndex(int index) { return index < 0 ? -1 : index; }
    // A set with room for one more brush: index itself when it has room,
    // else a new empty set after the current one (index is moved to it).
    bool ensureWritableSet(int& index);
    // With "AutoCollapse" on, every set but index is collapsed; whether any
    // was marked.
    bool collapseOtherSets(int index);
    // Asks the window to close the palette through the editors action.
    void requestClose();

    // Makes the brush current with the tool it paints with (flood fill for
    // the fill brushes, else the brush tool).
    static void changeBrush(int brushId);
    // Back to the pencil when a fill brush is current.
    static void leaveFillBrush();
    // The floating palette window, while one lives (only the palette UI
    // makes one); null otherwise.
    static ZnBrushPaletteController* instance();

    // The "Brush Palette Width" preference: icons per row.
    int paletteWidth() const { return *m_paletteWidth; }
    const kyString::IString& presetSetName() const { return m_presetSetName; }

protected:
    // The floating palette's controller enters itself while it lives.
    static void setInstance(ZnBrushPaletteController* controller);
    // Shows a message with the palette's caption and an optional detail.
    void showMessage(const kyString::IString& text, const kyString::IString& detail);
    bool confirm(const kyString::IString& text);
    // After a brush or set went: the brush the library chose becomes current.
    void selectAfterRemoval(int next);

    int m_currentBrush = 0;
    int m_currentBrushSet = -1;
    kyString::IString m_presetSetName;
    int* m_paletteWidth = nullptr;
};
