#pragma once
// ZnLayersEditorController: the model behind every layer list. It knows the
// layer stack it shows, turns presses on layer rows into layer operations,
// keeps the layer row's two marking menus, runs the opacity drag with its
// badge on the canvas, and renders the row pictures. Every user command
// becomes a recorded action performed through the operation dispatcher.
//
// Abstract: a subclass supplies the window (the layer pane's proxy, or the
// palette's Win32 window). Positions are the paint core's: 1 the bottom
// layer, the count the top one, -2 the current layer or the current stack.
// Main thread only.
#include "actions/undo/layer_ui_port.h"
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/w32/core/types.h"
#include "services/preferences/preference_reset_handler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

class kyMarkingMenu;
class ZnMarkingMenu;
namespace paintcore {
class LayerTextObj;
}

// The layer operation ids, which are also the marking-menu command ids.
enum LayerOperation {
    kAddLayer = 590,
    kRenameLayer = 591,
    kDeleteLayer = 592,
    kMergeDown = 593,
    kMergeAll = 594,
    kLockLayer = 595,
    kUnlockLayer = 596,
    kHideLayer = 597,
    kShowLayer = 598,
    kDuplicateLayer = 599,
    kLockTransparency = 600,
    kUnlockTransparency = 601,
    kAddTextLayer = 602,
    kEditTextLayer = 603,
    kNormalBlend = 613,
    kAddBlend = 614,
    kMultiplyBlend = 615,
    kScreenBlend = 616,
    kRasterizeTextLayer = 621,
};

// The values the Name Layer dialog edits in place.
struct ZnLayerNameEdit {
    bool textVisible = false;
    bool thumbnailVisible = false;
    kyString::IString name;
    ilImageRef icon;   // drawn into on OK
    int x = 0, y = 0;  // screen point of the layer's row
};

class ZnLayersEditorController : public kyPreferenceResetEventHandler {
public:
    // Layout constants, each multiplied by the scale.
    static constexpr int kRowWidth = 150;
    static constexpr int kRowHeight = 66;
    static constexpr int kThumbnailArea = 120;
    static constexpr int kThumbnailMargin = 15;
    static constexpr int kSliderColumn = 28;
    static constexpr int kDividerY = 32;
    static constexpr int kLineWidth = 1;
    static constexpr int kLabelInset = 2;
    static constexpr int kIconWidth = 150;
    static constexpr int kIconHeight = 66;

    // The name of the floating selection layer, which the list skips.
    static const char* const kTempSelectionLayerName;

    ZnLayersEditorController();
    ~ZnLayersEditorController() override;
    ZnLayersEditorController(const ZnLayersEditorController&) = delete;
    ZnLayersEditorController& operator=(const ZnLayersEditorController&) = delete;

    // The palette's layers editor; none unless a Win32 layers editor
    // controller was made.
    static ZnLayersEditorController* instance();

    // Window operations.
    virtual void rowScreenPosition(int position, int& x, int& y) = 0;
    // A UI picture by file name ("@2x" variant first at scale 2); null when
    // missing. Pictures are loaded once per scale.
    virtual ilImage* loadImage(const kyString::IString& name);
    virtual void updateCursor() = 0;
    virtual void destroyWindow() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() = 0;
    virtual void refresh(bool rebuild, bool force) = 0;
    // A point in a row window, turned into screen coordinates.
    virtual void menuScreenPosition(void* rowWindow, float& x, float& y) = 0;
    virtual int uiScale() const { return m_uiScale; }
    void setUIScale(int scale) { m_uiScale = scale == 2 ? 2 : 1; }

    // Seams a host or test may replace: showing a marking menu and waiting
    // for its command (-1 for none), asking OK or Cancel on a warning, the
    // owner of the small dialogs, the text editor and the Name Layer dialog.
    virtual int popupMenu(kyMarkingMenu& menu, float x, float y, bool flag);
    virtual bool confirmWarning(const kyString::IString& text, const kyString::IString& detail);
    virtual w32::HWND dialogOwner() { return nullptr; }
    // On true the text holds the edited object (the caller's reference).
    virtual bool runTextEditor(paintcore::LayerTextObj*& text);
    virtual bool runNameLayer(ZnLayerNameEdit& edit);

    // Metrics.
    int rowWidth() const { return kRowWidth * uiScale(); }
    int rowHeight() const { return kRowHeight * uiScale(); }
    int nameIndent(int /*position*/) const { return 25; }

    // The layer stack shown; the layer pane may set it.
    int stackIndex = 0;
    int layerCounter() const { return m_layerCounter; }
    void setLayerCounter(int counter) { m_layerCounter = counter; }

    int updateLayerCounter();
    bool isRefreshBlocked() const { return m_refreshBlockCount > 0; }
    int refreshBlockCount() const { return m_refreshBlockCount; }
    bool shouldSkipRefresh();
    void deleteMarkingMenus();
    void blockRefresh(bool block, bool refreshWhenUnblocked);
    void selectLayer(int position);
    void selectLayerAbove();
    void selectLayerBelow();
    void submitReorderLayers(int source, int destination);
    void reorderLayers(int source, int destination);
    bool isTextLayerAt(int position) const;
    float currentLayerOpacity() const;
    int currentPosition() const;

    // The opacity drag.
    bool isOpacityDragActive() const { return m_opacityDragActive; }
    bool beginOpacityDrag();
    void setOpacity(float value, bool commit);
    void endOpacityDrag();
    float dragStartOpacity() const { return m_dragStartOpacity; }
    ilImage* opacityBadgeImage() const { return m_opacityBadge.get(); }
    // Where the badge goes in a view rectangle: its lower-left corner, y
    // counted upward as in the view's overlays.
    struct BadgePlacement {
        int x, y;
    };
    BadgePlacement badgeCorner(int viewX, int viewY, int viewWidth, int viewHeight, int badgeWidth,
                               int badgeHeight) const;
    // Where the program's tool pane lies: the top of its window and the
    // screen's y and height (y up); false while the pane is hidden. The
    // badge leaves the pane's half of the screen.
    using ToolPaneTop = std::function<bool(float* paneTop, float* screenY, float* screenHeight)>;
    static void setToolPaneTop(ToolPaneTop question);

    // The list.
    int listedLayerCount() const;
    int tempSelectionLayerPosition() const;
    bool isAboveTempSelectionLayer(int position) const;
    bool isCurrentRow(int position) const;
    bool isViewInteracting() const;

    // Pointer gestures; x and y are fractions (0..1) of the row, y from the
    // bottom edge.
    void hoverAt(float x, float y, bool active);
    int cursorKind() const { return m_cursorKind; }
    void setCursorKind(int kind);
    // 0 layer menu or nothing, 1 opacity drag, 2 move drag, 3 blend menu.
    int pressRow(void* rowWindow, float x, float y, bool isCurrent, int& menuResult);
    int runLayerMenu(void* rowWindow, float x, float y, bool flag, bool convert);
    int runBlendMenu(void* rowWindow, float x, float y, bool flag, bool convert);
    kyMarkingMenu* layerMenu() const;
    kyMarkingMenu* blendMenu() const;
    void updateLayerMenu();
    void updateBlendMenu();

    // Commands and operations.
    void performCommand(unsigned commandId);
    void runNewLayerOperation();
    void renameCurrentLayer();
    void requestDeleteLayer();
    void requestMergeDown();
    void requestMergeAll();
    void requestLayerToggle(int operation);
    void requestRasterizeTextLayer();
    void requestBlendMode(int operation);
    void requestAddTextLayer();
    void editTextLayer();
    void mergeDownIfTextLayer();
    int performOperation(int operation, int position, const kyString::IString& text);
    void mergeDown();
    void mergeAll();
    void rasterizeTextLayer();

    // Row pictures.
    ilImageRef buildRowImage(int position, bool dragged, bool dragMoved, bool markEdgeHigh, bool markEdgeLow,
                             bool forDragImage);
    ilImageRef buildDialogRowImage(int position, bool dragged, bool dragMoved, bool markEdgeHigh, bool markEdgeLow);
    struct RowColors {
        kyColorRGBA fill, border, divider;
    };
    RowColors rowColors(int position, bool dragged, bool dragMoved, bool hidden) const;
    void buildLayerIcon(int position);
    ilImageRef nameLabelImage(int position, const kyString::IString& text);
    ilImage* highLeftMarkerImage() const { return m_markers[0].get(); }
    ilImage* lowLeftMarkerImage() const { return m_markers[1].get(); }
    ilImage* highRightMarkerImage() const { return m_markers[2].get(); }
    ilImage* lowRightMarkerImage() const { return m_markers[3].get(); }

    // The names the layer pane uses for the same members.
    bool isRefreshSuppressed() { return shouldSkipRefresh(); }
    void setUpdatesBlocked(bool blocked) { blockRefresh(blocked, !blocked); }
    bool beginOpacityChange() { return beginOpacityDrag(); }
    void setLayerOpacity(float value, bool final) { setOpacity(value, final); }
    void endOpacityChange() { endOpacityDrag(); }
    void layerRowPosition(int position, int& x, int& y) { rowScreenPosition(position, x, y); }
    void showWindow() { show(); }
    void hideWindow() { hide(); }
    bool isWindowVisible() { return isVisible(); }
    int scale() const { return uiScale(); }

    // The controller as the undo commands' layer user interface.
    ZnLayerUIPort& layerUIPort() { return m_uiPort; }

protected:
    static void setInstance(ZnLayersEditorController* controller);

private:
    class UIPort : public ZnLayerUIPort {
    public:
        explicit UIPort(ZnLayersEditorController& owner) : m_owner(owner) {}
        void setUpdatesBlocked(bool blocked) override { m_owner.blockRefresh(blocked, false); }
        void refresh() override { m_owner.refresh(true, false); }
        void selectLayerRow(int) override { m_owner.refresh(false, true); }

    private:
        ZnLayersEditorController& m_owner;
    };

    ilImageRef labelImage(bool currentRow, const kyString::IString& text);
    void createMarkerImages();
    void createMarkingMenus();
    void showOpacityBadge(bool show);
    void beginMergeGroup();
    void endMergeGroup(bool merged);
    // False when a hidden layer could not be cleared (the painter is told).
    bool clearHiddenForMergeDown();
    void deleteHiddenLayers();
    void addTextLayer(const kyString::IString& rtf);
    void submitOperation(int operation, int layerIndex, const kyString::IString& text = kyString::IString());
    void updateToolCursor();
    ilImageRef buildRow(int position, bool dialogRow, bool dragged, bool dragMoved, bool markEdgeHigh, bool markEdgeLow,
                        bool forDragImage);

    ilImageRef m_markers[4];
    int m_layerCounter = 0;
    int m_refreshBlockCount = 0;
    std::unique_ptr<ZnMarkingMenu> m_layerMenu;
    std::unique_ptr<ZnMarkingMenu> m_blendMenu;
    bool m_opacityDragActive = false;
    float m_dragStartOpacity = 0;
    int m_uiScale = 1;
    int m_cursorKind = 0;
    ilImageRef m_opacityBadge;
    std::map<std::pair<int, std::u16string>, ilImageRef> m_images;
    // Name labels by text, width and height; shared, never drawn into.
    using LabelKey = std::tuple<std::u16string, int, int>;
    static constexpr std::size_t kLabelCacheLimit = 1024;
    std::map<LabelKey, ilImageRef> m_labels;
    UIPort m_uiPort{*this};
};

// Pictures the rows use.
// A resampled copy of the image by the factor.
ilImageRef scaledImageCopy(ilImage* image, float factor, int filter);
// Multiplies every channel of every pixel by int(factor x 255) / 255.
void fadeImage(ilImage* image, float factor);
// The text as a label shows it within the available width: whole when it
// fits, else cut and ended in "...", empty when even "..." does not fit.
std::u16string fitLabelText(const std::u16string& text, float available,
                            const std::function<float(const std::u16string&)>& width);
// Premultiplied paint-core pixel of a straight colour.
uint32_t colorToPixel(const kyColorRGBA& color);
