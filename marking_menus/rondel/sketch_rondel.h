#pragma once
// ZnSketchRondel: the corner widget of the canvas, drawn over the lower-left
// corner of the view (the lower-right for left-handed users). It carries
// seven marking-menu buttons, undo and redo, the current colour, the current
// tool and a notification button; in nub mode only the corner button, undo
// and redo remain. Its picture is built by two compositors (normal and
// double resolution; the second is made when first needed, taking the state
// the first shows), its buttons are hit-tested through two hot regions,
// and pen input on it becomes commands of the marking-menu tool. The view
// controller offers it every pen event first.
#include "canvas/controller/pen_routing_clients.h"
#include "foundation/core/callback_signal.h"
#include "foundation/maths/color_rgba.h"
#include "marking_menus/rondel/rondel_compositor.h"
#include "marking_menus/rondel/rondel_host.h"
#include "marking_menus/rondel/rondel_indicators.h"
#include "ui/hot_regions/hot_region.h"

#include <memory>
#include <string>
#include <vector>

class kyHotSpotOverlay;
class ZnMarkingMenu;
class ZnMMRondelOverlay;

class ZnSketchRondel : public ZnRondelClient {
public:
    static constexpr int kNoItem = 9999;
    enum Item { kNotification = 7, kCurrentColor = 8, kCurrentTool = 9, kUndo = 10, kRedo = 11 };

    explicit ZnSketchRondel(ZnRondelHost* view);
    ~ZnSketchRondel() override;
    ZnSketchRondel(const ZnSketchRondel&) = delete;
    ZnSketchRondel& operator=(const ZnSketchRondel&) = delete;

    bool onPenHover(const ZnPenEvent& event) override;
    bool onPenDown(const ZnPenEvent& event) override;
    bool onPenUp(const ZnPenEvent& event) override;
    bool isPressed() const override { return penDown; }
    bool isPenDown() const { return penDown; }
    // Widget pixels: only the visibly painted parts (alpha above 0x19).
    bool containsPoint(int x, int y);
    int getWidth() const { return width; }
    int getHeight() const { return height; }

    void relayout();
    void setMirrored(bool leftHanded);
    void setNubMode(bool nubMode);
    void setColor(const kyColorRGBA& colour);
    kyColorRGBA color() const;
    void setToolIndicatorImage(const kyString::IString& name);
    void setToolIndicatorImages(ilImage* normal, ilImage* doubleResolution);
    void setNotificationVisible(bool visible);
    void setShowHotSpots(bool show);
    bool hotSpotsShown() const { return showHotSpots; }
    void connectUndoSignal();
    // New marking-menu buttons from the Rondel menu definitions.
    void refresh();

    bool isNub() const { return nub; }
    bool isMirrored() const { return mirrored; }
    unsigned positionX() const { return posX; }
    unsigned positionY() const { return posY; }
    int highlightedItem() const { return currentItem; }
    // For tests and the bench: the compositor of a set, the overlays (the
    // double-resolution set is made by asking for it).
    ZnRondelCompositor& compositor(int set) const;
    ZnMMRondelOverlay* menuOverlay(int set, int index) const;
    ZnRondelOverlay* fixedOverlay(int set, int item) const;
    const kyHotRegion& hotRegion(int set) const { return hotRegions[set]; }

private:
    // A hot spot of the current layout in double-resolution pixels, kept for
    // that set's hot-spot overlays when it is made later.
    struct DoubledSpot {
        int x, y, r;
    };

    int currentSet() const;
    // The sets made so far: 1 (normal resolution) or 2.
    int builtSets() const { return compositors[1] ? 2 : 1; }
    // Makes the pictures, overlays and compositor of a set; for the
    // double-resolution set also every state the normal set holds.
    void buildSet(int set) const;
    void ensureSet(int set) const;
    void makeMenuButtons(int set) const;
    void widgetPoint(const ZnPenEvent& event, int* x, int* y) const;
    void buildMenuOverlays();
    void removeMenuOverlays();
    void placeHotSpot(const std::string& layout, const char* name, int index);
    void clearHotSpots();
    void applyLayout();
    void applyFullLayout();
    void applyNubLayout();
    void place();
    void setHighlightedItem(int item);
    void setPressedItem(int item);
    void resetItemState();
    void setItemLook(int item, int look);
    void adjustMenuItems(int item, ZnMarkingMenu* menu, bool restore);
    void onUndoStateChanged(bool alive);
    void disconnectUndo();
    void setUndoRedoStates();

    kyRTB::Signal connections;
    // The per-set pictures are mutable: making the double-resolution set on
    // first use changes nothing that can be observed.
    mutable std::unique_ptr<ZnRondelCompositor> compositors[2];
    int width = 0, height = 0;
    unsigned posX = 0, posY = 0;
    int viewWidth = 0;
    int currentItem = kNoItem;
    int deferredCommand = 0;
    ZnRondelHost* view;
    bool mirrored = false;
    bool nub = false;
    bool showHotSpots = false;
    bool penDown = false;
    kyHotRegion hotRegions[2];
    bool canUndo = false, canRedo = false;
    bool notificationVisible = false;
    kyRTB::Connection* undoConnection = nullptr;
    // The manager undoConnection belongs to.
    kyUndo::Manager* undoSource = nullptr;
    std::vector<int> menuPositions;
    // The picture names of each marking-menu button as last built, so that a
    // set made later shows the same buttons.
    std::vector<std::vector<kyString::IString>> menuImageNames;
    std::vector<DoubledSpot> doubledSpots;
    // Where each item of the double-resolution set was last placed (a layout
    // places only the items it shows).
    int doubledPositions[kRedo + 1][2] = {};
    // The tool picture the double-resolution set takes when it is made: by
    // name, else the picture itself.
    bool doubledToolByName = true;
    kyString::IString doubledToolName;
    ilImageRef doubledToolImage;
    mutable std::vector<std::unique_ptr<ZnMMRondelOverlay>> menuOverlays[2];
    mutable std::unique_ptr<ZnColorIndicatorRondelOverlay> colorIndicator[2];
    mutable std::unique_ptr<ZnToolIndicatorRondelOverlay> toolIndicator[2];
    mutable std::unique_ptr<ZnToolIndicatorRondelOverlay> notification[2];
    mutable std::unique_ptr<ZnMMRondelOverlay> undoButton[2];
    mutable std::unique_ptr<ZnMMRondelOverlay> redoButton[2];
    mutable std::vector<std::unique_ptr<kyHotSpotOverlay>> hotSpotOverlays[2];
};
