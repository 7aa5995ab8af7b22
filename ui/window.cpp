/*
 * Holds a window's portable state and drives the native side through m_impl, which the forwarding
 * methods test because it may be absent or die first. A panel's createImpl attaches that side,
 * then initialize registers the window, creates the native window and announces it. A frame set
 * later goes to the root layout, then to the native side, then out through frameChangedSignal,
 * which leads back to the position algorithms. Visits enter through the root layout, and visitItem
 * sorts them by context kind.
 */
#include "ui/window.h"

#include "foundation/log/trace_log.h"
#include "ui/dump_context.h"
#include "ui/factory.h"
#include "ui/position_algorithms.h"
#include "ui/toolkit_impl.h"
#include "ui/window_manager.h"

#include <cmath>
#include <vector>

namespace kyUI {

bool WindowPosAlgs::adjustPosition(Window* window, double& dx, double& dy)
{
    // The algorithms run in order on the same dx and dy, so each one sees what the earlier ones
    // changed. The first to return false ends the chain, and its caller gets false with the values
    // as they then stand.
    for (const auto& algorithm : m_algorithms)
        if (algorithm && !algorithm->adjustPosition(window, dx, dy))
            return false;
    return true;
}

bool WindowPosAlgs::windowMoved(Window* window)
{
    // Here true ends the chain, the reverse of adjustPosition: the first algorithm that reports
    // the move as handled keeps it from the later ones.
    for (const auto& algorithm : m_algorithms)
        if (algorithm && algorithm->windowMoved(window))
            return true;
    return false;
}

Window::Window()
    : m_rootLayout(new RootWindowLayout),
      m_style(new WindowStyle),
      m_dockStyle(new WindowDockStyle),
      m_dockFollowers(new WindowDockTargets),
      m_dockLeaders(new WindowDockTargets),
      m_positionAlgorithms(new WindowPosAlgs)
{}

Window::~Window()
{
    // Must come before m_dockGroup is cleared, since the manager uses the group number to find the
    // list holding this window.
    WindowManager::instance().remove(this);
    // Reads both dock registries, so it has to run before they are reset below.
    forgetDockRelations();
    m_impl = nullptr;
    m_dockGroup = 0;
    m_rootLayout.reset();
    m_dockStyle.reset();
    m_dockFollowers.reset();
    m_dockLeaders.reset();
    m_style.reset();
    m_open = false;
    delete m_positionAlgorithms;
    m_positionAlgorithms = nullptr;
    scaleChangedSignal.disconnectAll();
    createdSignal.disconnectAll();
    frameChangedSignal.disconnectAll();
    implDestroyedSignal.disconnectAll();
}

void Window::forgetDockRelations()
{
    // The registries of other windows hold this window unretained; they must
    // not move or read it once it is gone.
    std::vector<Window*> windows;
    std::vector<DockAttribute*> records;
    m_dockLeaders->list(windows, records);
    // A window in the middle of its own destruction may already have released its registry, hence
    // the test.
    for (Window* leader : windows)
        if (leader->m_dockFollowers)
            leader->m_dockFollowers->remove(this);
    // The vectors are reused, so the second pass must start without the leaders.
    windows.clear();
    records.clear();
    m_dockFollowers->list(windows, records);
    for (Window* follower : windows)
        if (follower->m_dockLeaders)
            follower->m_dockLeaders->remove(this);
}

bool Window::dump(DumpContext& context, int indent, const char* label)
{
    if (!Entity::dump(context, indent, label))
        return false;
    frame().dump(context, indent + 1, "frame");
    if (m_impl)
        m_impl->dump(context, indent + 1);
    return true;
}

// Needs m_impl to be set, as it is used untested. The frame signal is connected only after
// create(), so a frame change during creation does not reach this window's own position
// algorithms. The flags are set before createdSignal, so listeners already find the window shown
// and open.
void Window::initialize()
{
    beforeCreate();
    WindowManager::instance().add(this);
    m_impl->create();
    frameChangedSignal.connect(kyRTB::bind(this, &Window::onFrameChanged), trackingSignal);
    m_shown = true;
    m_open = true;
    createdSignal.emit<Window*>(this);
    afterCreate(this);
}

void Window::attachImpl(ToolkitWindowImpl* impl)
{
    m_impl = impl;
    impl->implDestroyedSignal.connect(kyRTB::bind(this, &Window::onImplDestroyed), trackingSignal);
}

void Window::onImplDestroyed(ToolkitImpl*)
{
    kyOS::Log::instance().printf(3, "Window toolkit impl destroyed: %p\n", static_cast<void*>(this));
    // Cleared before the signal goes out, so that listeners calling back into the window find no
    // native side instead of a dying one.
    m_impl = nullptr;
    implDestroyedSignal.emit<Window*>(this);
}

void Window::onFrameChanged(Window* window) { windowMoved(window); }

void Window::traverse(ILayoutItemVisitContext& context)
{
    // A refusal skips the postVisit as well as the layout, so the two hooks stay paired.
    if (!preVisit(context))
        return;
    m_rootLayout->accept(context);
    postVisit(context);
}

WindowLayoutItem* Window::hitTest(WindowHitContext& context)
{
    m_rootLayout->accept(context);
    return context.found;
}

void Window::visitItem(ILayoutItemVisitContext& context, WindowLayoutItem* item)
{
    // The casts are unchecked: a context's kind must agree with its real class. A new kind needs
    // both a case here and a hook of its own.
    switch (context.kind) {
    case ILayoutItemVisitContext::DrawKind:
        drawItem(static_cast<WindowDrawContext&>(context), item);
        break;
    case ILayoutItemVisitContext::UpdateKind:
        updateItem(static_cast<WindowUpdateContext&>(context), item);
        break;
    case ILayoutItemVisitContext::HitKind:
        hitItem(static_cast<WindowHitContext&>(context), item);
        break;
    case ILayoutItemVisitContext::CustomKind:
        customItem(static_cast<IWindowCustomVisitContext&>(context), item);
        break;
    }
}

void Window::visitWindow(WindowVisitor& visitor)
{
    if (visitor.skip != this)
        visitor.visit(this);
}

void Window::drawItem(WindowDrawContext& context, WindowLayoutItem* item)
{
    if (!context.suppressed)
        item->visitSelf(context);
}

void Window::updateItem(WindowUpdateContext& context, WindowLayoutItem* item) { item->visitSelf(context); }
void Window::hitItem(WindowHitContext& context, WindowLayoutItem* item) { item->visitSelf(context); }
void Window::customItem(IWindowCustomVisitContext& context, WindowLayoutItem* item) { item->visitSelf(context); }

bool Window::windowMoved(Window* window) { return m_positionAlgorithms->windowMoved(window); }

bool Window::adjustPosition(double& x, double& y) { return m_positionAlgorithms->adjustPosition(this, x, y); }

void Window::invalidate(bool erase, const Rectangle* area)
{
    if (m_impl)
        m_impl->invalidate(erase, area);
}

void Window::updateNow()
{
    if (m_impl)
        m_impl->update();
}

void Window::relayout()
{
    if (m_impl)
        m_impl->relayout();
}

void Window::rebuildTooltips()
{
    if (m_impl)
        m_impl->rebuildTooltips();
}

Rectangle Window::frame() const { return m_rootLayout->frame(); }

void Window::show()
{
    if (m_impl)
        m_impl->show();
    // Recorded even without a native side, so isShown() tells what was last asked for, not what is
    // on screen.
    m_shown = true;
    clearMode();
}

void Window::hide()
{
    if (m_impl)
        m_impl->hide();
    m_shown = false;
}

void Window::close()
{
    if (!m_impl)
        return;
    // The flag and the window's own signal connections go first, so a frame change caused by the
    // native close no longer runs the position algorithms. m_impl stays set until the native side
    // reports its end.
    m_open = false;
    createdSignal.disconnectObject(this);
    frameChangedSignal.disconnectObject(this);
    m_impl->close();
}

void Window::setMode(bool minimised, unsigned char value)
{
    // Without a native side the request is dropped, not remembered: mode() and modeValue() keep
    // their old values.
    if (!m_impl)
        return;
    m_mode = minimised;
    m_modeValue = value;
    m_impl->setMode(minimised);
}

void Window::addNativeControl(Entity* control) { m_rootLayout->addNativeControl(control); }

void Window::setFrame(const Rectangle& frame)
{
    // The layout takes the frame first, so frame() already returns the new one when the native
    // side or a listener asks. Without a native side the frame is kept but not announced.
    m_rootLayout->setFrame(frame);
    if (!m_impl)
        return;
    m_impl->setFrame(frame);
    frameChangedSignal.emit<Window*>(this);
}

void Window::setScaleFactor(float factor)
{
    if (std::fabs(factor - m_scaleFactor) < 1e-6f)
        return;
    // Stored before the hook and the signal, so both can convert with the new factor; the hook
    // lets the window adapt before others hear of it.
    m_scaleFactor = factor;
    onScaleChanged();
    scaleChangedSignal.emit<Window*, float>(this, factor);
}

// Adding a half before truncation rounds non-negative values to the nearest. At factor 1.5, 3
// gives 4.5 and so 5; fromDevice turns 5 into 3.33 and back into 3.
int Window::toDevice(int value) const { return static_cast<int>(float(value * m_scaleFactor) + 0.5f); }
int Window::fromDevice(int value) const { return static_cast<int>(float(value / m_scaleFactor) + 0.5f); }

WindowLayoutItem* Window::itemAt(const Point& point)
{
    // Coordinates are rounded to whole units, so x = 10.6 tests 11. The context lasts only for
    // this call, and the caller receives a bare item pointer.
    ky::RefPtr<WindowHitContext> context(
        new WindowHitContext(this, static_cast<int>(point.x + 0.5), static_cast<int>(point.y + 0.5)));
    return hitTest(*context);
}

bool Window::flipToNative(Point& point)
{
    if (!m_impl)
        return false;
    m_impl->flipY(point);
    return true;
}

bool Window::workAreaFrame(Rectangle& frame)
{
    if (!m_impl)
        return false;
    m_impl->workAreaFrame(frame);
    return true;
}

void Window::workAreaSize(int& width, int& height)
{
    // Without a native side both values stay as the caller set them, and nothing reports it, so
    // they should be initialised beforehand.
    if (m_impl)
        m_impl->workAreaSize(width, height);
}

void PanelWindow::createImpl()
{
    ToolkitPanelWindowImpl* impl = Factory::instance() ? Factory::instance()->createPanelWindowImpl(this) : nullptr;
    // Without a factory or a native side the panel is never initialised: it stays unregistered and
    // not open.
    if (!impl)
        return;
    attachImpl(impl);
    initialize();
}

int PanelWindow::runModal()
{
    int result = 0;
    if (impl()) {
        // Only the flag is set; show() is not called here.
        setShown(true);
        clearMode();
        result = impl()->runModal();
    }
    // Tests the native side afresh, as it may have gone while the loop ran.
    hide();
    return result;
}

void PanelWindow::endModal(int result)
{
    if (impl())
        impl()->endModal(result);
}

// Called by initialize before the native window exists, so docking is in place when the first
// frame change is announced.
void FakeMainWindow::beforeCreate() { positionAlgorithms().add(new WindowPosDockAlg); }

}  // namespace kyUI
