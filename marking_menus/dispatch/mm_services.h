#pragma once
// What the marking-menu dispatch reaches beyond the tools and the actions:
// the application's commands and their queries, the layer editors, the
// windows that show the brush and the colour, the drawing guides, the
// notification pane, the main window's and the Rondel's modes and the
// file actions. The program fills the slots as those parts exist; an
// empty slot does nothing (a query answers no).
#include <functional>

class kyAction;

// The application commands the dispatch runs, and the questions that
// enable menu items. Every default does nothing or answers no.
class ZnMMAppCommands {
public:
    virtual ~ZnMMAppCommands() = default;
    virtual void selectAll() {}
    // Finishes every pending tool operation first.
    virtual void deselect() {}
    virtual void clear() {}
    virtual void copyLayer() {}
    virtual void copyMerged() {}
    virtual void paste() {}
    virtual void cut() {}
    virtual void cropToSelection() {}
    virtual void cropTool() {}
    virtual void addImage() {}
    virtual void brightnessContrast() {}
    virtual void hueSaturation() {}
    virtual void colorBalance() {}
    virtual void grayscale() {}
    virtual void invert() {}
    virtual void rotateCanvasLeft() {}
    virtual void rotateCanvasRight() {}
    virtual void mirrorCanvas() {}
    virtual void flipCanvasVertical() {}
    virtual void mirrorLayer() {}
    virtual void flipLayerVertical() {}
    virtual void toggleSymmetryX() {}
    virtual void toggleSymmetryY() {}

    // A document exists and its current layer is visible, unlocked and no
    // text layer.
    virtual bool isCurrentLayerPaintable() const { return false; }
    // The selection tool or the lasso holds a selection.
    virtual bool hasActiveSelection() const { return false; }
    virtual bool clipboardHasImage() const { return false; }
    // The layer pane allows 592 delete, 593 merge down, 594 merge all or
    // 603 edit text layer now.
    virtual bool isLayerCommandEnabled(int /*command*/) const { return false; }
};

struct ZnMMServices {
    // Null while the application's commands do not exist; menu items then
    // keep their enabled states.
    ZnMMAppCommands* commands = nullptr;
    // Hands a layer command (590-603, 613-616, 621) to the layers editor of
    // the pane or the palette.
    std::function<void(int command)> layerOperation;
    // After a colour or brush change: the brush editor, palette and pane
    // show the current brush again.
    std::function<void()> refreshBrushWindows;
    // The Marlo library forgets its selected colour.
    std::function<void()> clearMarloSelection;
    // The brush palette and pane go back from a flood-fill brush.
    std::function<void()> leaveFloodFillBrush;
    // The active snap guide (ruler, ellipse, french curve), when one is on,
    // is deactivated.
    std::function<void()> deactivateSnapGuide;
    std::function<void()> showNotificationPane;
    std::function<bool()> isSandboxed;
    // The Rondel's nub mode and the main window's full-screen mode.
    std::function<bool()> isRondelNub;
    std::function<bool()> isFullScreen;
    // A new action for 541 New, 542 Open, 543 Save, 585 Next Image or 587
    // Previous Image; null when none is known.
    std::function<kyAction*(int command)> makeFileAction;
    // Where actions go; the action manager (performed at once) when empty.
    // Tests record them here.
    std::function<void(kyAction* action)> submitAction;

    // The program's slots (not owned).
    static ZnMMServices& installed();
};

// Hands the action on as the installed submitAction says (owned from now
// on).
void submitMarkingMenuAction(kyAction* action);
