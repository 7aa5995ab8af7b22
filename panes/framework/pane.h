#pragma once
// ZnPane: the borderless floating window of the pane interface. It rounds
// its corners (squaring those that touch a window it is docked to), drags
// by its drag handles with the position algorithms (docking among them)
// adjusting every step, shows a close button, gives hover and press
// feedback on its items, and draws its items into its ZnPaneImage at its
// scale factor, only where the window is dirty. Subclasses build the layout,
// name the drag handles, place the close button and supply their placement.

#include "panes/framework/pane_image.h"
#include "platform/w32/core/types.h"
#include "ui/color.h"
#include "ui/window.h"

#include <vector>

namespace kyUI {
class Cursor;
class DockAttribute;
class MouseEvent;
class WheelEvent;
}  // namespace kyUI

class ZnPaneController;

class ZnPane : public kyUI::PanelWindow {
public:
    static constexpr int paneCornerRadius = 8;
    static constexpr int closeButtonSize = 13;
    // The background of a docked pane.
    static const int kDockedColor[4];

    ZnPane();
    ~ZnPane() override;

    // The toolkit's hooks.
    void updateItem(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item) override;
    void afterCreate(kyUI::Window* window) override;
    void beforeCreate() override;

    virtual void invalidateItem(kyUI::WindowLayoutItem* item, bool updateNow, bool wholeWindow);
    virtual void invalidateRect(const kyUI::Rectangle& rect, bool updateNow);
    // Sets the saved frame or the default position, then docks with the
    // subclass's dock code (1 to 255); false without a live native window.
    virtual bool placeWindow();
    virtual void drawBackground(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* root, ZnPaneImage* image);
    virtual void prepareRootImage(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* root);
    // The sum of the positions on the visit path below the root layout.
    virtual bool itemOrigin(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item, kyUI::Point& point);
    virtual bool itemDirtyRects(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item,
                                std::vector<kyUI::Rectangle>& rects);
    virtual bool setHoverItem(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item);
    virtual void trackHover(kyUI::MouseEvent& event);
    virtual bool dragWindow(kyUI::MouseEvent& event);
    virtual bool closeClicked(kyUI::MouseEvent& event);
    virtual bool itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item);
    virtual bool itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item);
    virtual bool updateHoverState(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering);
    virtual bool closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering);
    virtual bool dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering);
    virtual bool isDragHandle(kyUI::WindowLayoutItem*) { return false; }
    // After the update of every layout, the root's included; the base draws
    // only the items that are not layouts.
    virtual bool afterRootUpdate(kyUI::WindowUpdateContext&, kyUI::WindowLayout*) { return false; }
    // True suppresses the default reaction to a dock change.
    virtual bool dockChanging(kyUI::DockAttribute*, bool) { return false; }
    virtual bool scaleFactorChanged(kyUI::Window* window, float factor);
    virtual bool preMouseEvent(kyUI::MouseEvent&) { return false; }
    virtual bool mousePressed(kyUI::MouseEvent& event) { return closeClicked(event); }
    virtual bool mouseDoubleClicked(kyUI::MouseEvent& event) { return mousePressed(event); }
    virtual bool mouseReleased(kyUI::MouseEvent&) { return false; }
    virtual bool mouseMoved(kyUI::MouseEvent&, bool) { return false; }
    virtual bool wheelMoved(kyUI::WheelEvent&) { return false; }
    virtual bool defaultPosition(kyUI::Point& point);
    virtual bool savedFrame(kyUI::Rectangle&) { return false; }
    virtual int dockCode() { return 0; }

    // The toolkit's input hooks.
    bool onMouseEvent(kyUI::MouseEvent& event) override;
    bool onWheelEvent(kyUI::WheelEvent& event) override { return wheelMoved(event); }
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool afterMouseEvent() override;

    void setController(ZnPaneController* controller) { m_controller = controller; }
    ZnPaneController* controller() const { return m_controller; }
    void setCursor(kyUI::Cursor* cursor) { m_cursor = cursor; }
    kyUI::Cursor* cursor() const { return m_cursor; }
    void setHoverWhileDragging(bool on) { m_hoverWhileDragging = on; }
    void beginPlacing() { m_placing = true; }
    void endPlacing() { m_placing = false; }
    bool isPlacing() const { return m_placing; }
    int dockCodeFor(kyUI::Window* target) const;
    bool isDocked() const;
    void setBackgroundColor(kyUI::Color* color) { m_backgroundColor = color; }
    kyUI::Color* backgroundColor() const { return m_backgroundColor.get(); }
    void onDockChanged(kyUI::DockAttribute* attribute, bool docked);
    bool updateItemImage(kyUI::WindowUpdateContext& context, kyUI::WindowLayoutItem* item);
    // The item-local parts of r inside the context's dirty rectangles;
    // slivers of 0.5 or less are dropped.
    bool clipToContext(kyUI::WindowUpdateContext& context, const kyUI::Rectangle& r,
                       std::vector<kyUI::Rectangle>& rects);
    bool isDoubleResolution() const;
    kyUI::WindowLayoutItem* closeButton() const { return m_closeButton.get(); }
    kyUI::WindowLayoutItem* hoverItem() const { return m_hoverItem; }
    ZnPaneImage* paneImage() const { return m_paneImage.get(); }
    bool hasLiveWindow() const { return impl() && isOpen(); }
    // The Win32 window that shows the pane (an owner for the dialogs it
    // opens), or null while it has none.
    w32::HWND win32Window() const;

protected:
    void clearHoverItem() { m_hoverItem = nullptr; }
    // A pane that draws its own border may clear both after beforeCreate.
    void setRootColor(kyUI::Color* color);
    void setCornerRadii(int topLeft, int bottomLeft, int topRight, int bottomRight);

private:
    void onScaleSignal(kyUI::Window* window, float factor) { scaleFactorChanged(window, factor); }

    ky::RefPtr<ZnPaneImage> m_paneImage;
    // The dirty parts of the item being drawn, kept between items so that a
    // pass allocates them once.
    std::vector<kyUI::Rectangle> m_itemParts;
    ZnPaneController* m_controller = nullptr;
    kyUI::WindowLayoutItem* m_hoverItem = nullptr;
    ky::RefPtr<kyUI::WindowLayoutItem> m_closeButton;
    kyUI::Point m_lastPointer;
    kyUI::Point m_pressLocal;
    kyUI::Point m_pressScreen;
    ky::RefPtr<kyUI::Color> m_backgroundColor;
    kyUI::Cursor* m_cursor = nullptr;
    bool m_hoverWhileDragging = false;
    bool m_placing = false;
    bool m_savedDeferMoves = true;
};
