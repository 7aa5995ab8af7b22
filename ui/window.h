/*
 * Declares the window base class, which joins portable state with a native side handed in through
 * attachImpl, and the subclasses that differ in how that side arrives. A panel asks the factory
 * for it, while a fake window goes straight to initialize. Virtual hooks with empty or neutral
 * defaults let a subclass step into creation, visiting and scaling without replacing the sequences
 * in initialize, traverse and setScaleFactor. WindowVisitor goes over whole windows, whereas the
 * visit contexts go over the items inside one.
 */
#pragma once
// The portable side of a top-level window: its layout tree, style, docking
// description and position algorithms, its flags and scale factor, and the
// native side it drives. Panels are the ordinary visible windows; fake
// windows get their native side from outside.

#include "ui/docking.h"
#include "ui/entity.h"
#include "ui/geometry.h"
#include "ui/interaction_handler.h"
#include "ui/layout.h"
#include "ui/position_algorithm.h"
#include "ui/visit_context.h"
#include "ui/window_style.h"

namespace kyUI {

class ToolkitImpl;
class ToolkitWindowImpl;
class Window;

class WindowVisitor {
public:
    explicit WindowVisitor(Window* skip = nullptr) : skip(skip) {}
    virtual ~WindowVisitor() = default;
    virtual void visit(Window*) {}
    // Compared by address in visitWindow; null leaves out no window.
    Window* skip;
    // Cleared during a visit to end WindowManager::forEach after the current window.
    bool continueVisit = true;
};

class Window : public Entity, public IWindowInteractionHandler {
public:
    Window();
    ~Window() override;

    bool dump(DumpContext& context, int indent, const char* label) override;

    // Called by WindowManager::forEach; the skip test is made further on, in visitWindow, so an
    // override of that method has to keep it.
    virtual void accept(WindowVisitor& visitor) { visitWindow(visitor); }
    virtual void traverse(ILayoutItemVisitContext& context);
    virtual bool frameChanging(const Rectangle&, const Rectangle&) { return false; }
    virtual WindowLayoutItem* hitTest(WindowHitContext& context);
    virtual void visitItem(ILayoutItemVisitContext& context, WindowLayoutItem* item);
    virtual void onShown() {}
    virtual void onHiding() {}
    virtual void visitWindow(WindowVisitor& visitor);
    virtual void drawItem(WindowDrawContext& context, WindowLayoutItem* item);
    virtual void updateItem(WindowUpdateContext& context, WindowLayoutItem* item);
    virtual void hitItem(WindowHitContext& context, WindowLayoutItem* item);
    virtual void customItem(IWindowCustomVisitContext& context, WindowLayoutItem* item);
    virtual bool windowMoved(Window* window);
    // The last step of initialize, after the listeners of createdSignal have run; it receives the
    // window itself.
    virtual void afterCreate(Window*) {}
    virtual bool adjustPosition(double& x, double& y);
    virtual void invalidate(bool erase, const Rectangle* area);
    virtual void updateNow();
    virtual void relayout();
    virtual void rebuildTooltips();
    virtual void onActivationChanged(bool) {}
    virtual bool isPanel() const { return false; }
    // Read from the root layout, so it is valid without a native side too.
    virtual Rectangle frame() const;
    virtual bool wantsTabletInput() const { return false; }
    virtual Size minimumSize() const { return Size(); }
    virtual Size maximumSize() const { return Size(); }
    virtual void createImpl() = 0;
    virtual void show();
    // Leaves the mode values alone; it is show() and a modal run that clear them.
    virtual void hide();
    // Does not itself take the window out of the manager; that happens in the destructor.
    virtual void close();
    virtual void setMode(bool minimised, unsigned char value);
    virtual void addNativeControl(Entity* control);
    // Runs before the window is registered and its native side created, which makes it the last
    // place to set a dock group or add position algorithms for both to take effect from the start.
    virtual void beforeCreate() {}
    virtual bool preVisit(ILayoutItemVisitContext&) { return true; }
    virtual void postVisit(ILayoutItemVisitContext&) {}
    virtual void onScaleChanged() {}

    // Stores the native side and learns of its death.
    void attachImpl(ToolkitWindowImpl* impl);
    void setFrame(const Rectangle& frame);
    float scaleFactor() const { return m_scaleFactor; }
    // Changes below 1e-6 are ignored.
    void setScaleFactor(float factor);
    int toDevice(int value) const;
    int fromDevice(int value) const;
    WindowLayoutItem* itemAt(const Point& point);
    bool flipToNative(Point& point);
    bool workAreaFrame(Rectangle& frame);
    void workAreaSize(int& width, int& height);

    RootWindowLayout* rootLayout() const { return m_rootLayout.get(); }
    WindowStyle* style() const { return m_style.get(); }
    WindowDockStyle* dockStyle() const { return m_dockStyle.get(); }
    // A dock relation is recorded at both ends: the leader lists this window among its followers,
    // and this window lists the leader. Change both together, because the destructor finds the
    // entries to remove in other windows through its own two lists.
    WindowDockTargets* dockFollowers() const { return m_dockFollowers.get(); }
    WindowDockTargets* dockLeaders() const { return m_dockLeaders.get(); }
    WindowPosAlgs& positionAlgorithms() { return *m_positionAlgorithms; }
    ToolkitWindowImpl* impl() const { return m_impl; }
    int dockGroup() const { return m_dockGroup; }
    // The manager reads the group when it adds and when it removes the window, so the value must
    // be set before initialize and stay the same while the window is registered.
    void setDockGroup(int group) { m_dockGroup = group; }
    bool isShown() const { return m_shown; }
    bool isOpen() const { return m_open; }
    bool mode() const { return m_mode; }
    unsigned char modeValue() const { return m_modeValue; }

    // Emitted once impl() is already null.
    kyRTB::Signal implDestroyedSignal;  // Window*
    // Emitted by setFrame only while a native side is attached, even if the frame equals the old
    // one.
    kyRTB::Signal frameChangedSignal;   // Window*
    kyRTB::Signal createdSignal;        // Window*
    kyRTB::Signal scaleChangedSignal;   // Window*, float

protected:
    // Runs once the native side is attached.
    void initialize();
    // Changes the flag alone and tells the native side nothing.
    void setShown(bool shown) { m_shown = shown; }
    void clearMode()
    {
        m_mode = false;
        m_modeValue = 0;
    }

private:
    void onImplDestroyed(ToolkitImpl* impl);
    void onFrameChanged(Window* window);
    void forgetDockRelations();

    // Not owned: the destructor merely clears the pointer, and onImplDestroyed clears it when the
    // native side goes first.
    ToolkitWindowImpl* m_impl = nullptr;
    ky::RefPtr<RootWindowLayout> m_rootLayout;
    ky::RefPtr<WindowStyle> m_style;
    ky::RefPtr<WindowDockStyle> m_dockStyle;
    ky::RefPtr<WindowDockTargets> m_dockFollowers;
    ky::RefPtr<WindowDockTargets> m_dockLeaders;
    // Owned through a bare pointer, made in the constructor and deleted in the destructor. It is
    // never null in between, which positionAlgorithms() relies on.
    WindowPosAlgs* m_positionAlgorithms;
    int m_dockGroup = 0;
    float m_scaleFactor = 1.0f;
    bool m_mode = false;
    unsigned char m_modeValue = 0;
    bool m_shown = false;
    // True from initialize until close() with a native side, or destruction; hiding does not
    // affect it.
    bool m_open = false;
};

class PanelWindow : public Window {
public:
    bool isPanel() const override { return true; }
    void createImpl() override;
    // Without a native side: 0, and the panel is left hidden.
    virtual int runModal();
    virtual void endModal(int result);

    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    bool forceLayered() const { return m_forceLayered; }
    void setForceLayered(bool force) { m_forceLayered = force; }

private:
    bool m_flag = false;
    bool m_forceLayered = false;
};

class FakeWindow : public Window {
public:
    // The native side must have been attached before.
    void createImpl() override { initialize(); }
};

class FakeMainWindow : public FakeWindow {
public:
    void beforeCreate() override;
    bool frameChanging(const Rectangle&, const Rectangle&) override { return false; }

    int captionHeight = 50;
    int frameWidth = 0;
    int frameHeight = 0;
};

}  // namespace kyUI
