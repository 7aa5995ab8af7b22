#include "canvas/pen_input/mouse_manager.h"

#include "platform/w32/w32.h"
#include "windows/window/win32_window.h"

using namespace w32;

ZnMouseMgr::ZnMouseMgr(ZnWin32Window& window) : ZnInputReceiver(window)
{
    m_suppressTimer.fired.connect(new kyRTB::FunctionVoidMember<ZnMouseMgr>(this, &ZnMouseMgr::endSuppression),
                                  m_trackingSignal);
    m_replayTimer.fired.connect(new kyRTB::FunctionVoidMember<ZnMouseMgr>(this, &ZnMouseMgr::replayHeldEvents),
                                m_trackingSignal);
}

ZnMouseMgr::~ZnMouseMgr() = default;

ZnPenEvent ZnMouseMgr::eventAt(LPARAM lParam, float pressure) const
{
    return ZnPenEvent(GET_X_LPARAM(lParam), m_window->clientHeight() - GET_Y_LPARAM(lParam), pressure, keyModifiers(),
                      ZnPenEvent::kMouse, 1.0f);
}

bool ZnMouseMgr::tabletPenDown() const
{
    const ZnInputReceiver* wintab = wintabReceiverOf(*m_window);
    const ZnInputReceiver* ink = inkReceiverOf(*m_window);
    return (wintab && wintab->penDown()) || (ink && ink->penDown());
}

bool ZnMouseMgr::tabletPathEnabled() const
{
    return (m_window->wintabHandler() && m_window->wintabHandler()->isEnabled()) ||
           (m_window->inkHandler() && m_window->inkHandler()->isEnabled());
}

void ZnMouseMgr::onMouseMove(LPARAM lParam, WPARAM wParam)
{
    if (m_suppressing)
        return;
    if (!m_window->isMouseInside())
        m_window->trackMouse();
    // The pen's own path reports the moves of a pen that is down.
    if (tabletPenDown())
        return;
    const bool button = (wParam & MK_LBUTTON) != 0;
    const ZnPenEvent event = eventAt(lParam, button ? 1.0f : 0.0f);
    if (m_holding) {
        m_heldEvents.push_back({HeldMouseEvent::Move, event});
        return;
    }
    m_penDown = button;
    if (button)
        m_window->onPenDrag(event);
    else
        m_window->onHover(event);
}

void ZnMouseMgr::onLeftButtonDown(LPARAM lParam, WPARAM)
{
    if (m_suppressing || tabletPenDown())
        return;
    const ZnPenEvent event = eventAt(lParam, 1.0f);
    if (!tabletPathEnabled()) {
        m_window->onPenDown(event);
        m_penDown = true;
        return;
    }
    if (!m_holding) {
        m_window->setCapture();
        m_holding = true;
        m_replayTimer.start();
        m_heldEvents.clear();
    }
    m_heldEvents.push_back({HeldMouseEvent::Press, event});
}

void ZnMouseMgr::onLeftButtonUp(LPARAM lParam, WPARAM)
{
    if (m_suppressing)
        return;
    const ZnPenEvent event = eventAt(lParam, 0.0f);
    if (m_holding) {
        m_heldEvents.push_back({HeldMouseEvent::Release, event});
    } else if (m_penDown) {
        m_penDown = false;
        m_window->onPenUp(event);
    }
}

void ZnMouseMgr::replayHeldEvents()
{
    m_replayTimer.stop();
    m_window->releaseCapture();
    if (m_suppressing || tabletPenDown()) {
        // The pen took over.
        m_heldEvents.clear();
        m_holding = false;
        return;
    }
    if (ZnInputReceiver* wintab = wintabReceiverOf(*m_window))
        wintab->returnToTip();
    if (ZnInputReceiver* ink = inkReceiverOf(*m_window))
        ink->returnToTip();
    // A handler may start or cancel holding again: deliver a copy.
    const std::vector<HeldMouseEvent> held = std::move(m_heldEvents);
    m_heldEvents.clear();
    m_holding = false;
    for (const HeldMouseEvent& h : held) {
        switch (h.kind) {
        case HeldMouseEvent::Release:
            m_window->onPenUp(h.event);
            m_penDown = false;
            break;
        case HeldMouseEvent::Press:
            m_window->onPenDown(h.event);
            m_penDown = true;
            break;
        case HeldMouseEvent::Move:
            m_window->onPenDrag(h.event);
            break;
        }
    }
}

void ZnMouseMgr::cancelHeldEvents()
{
    if (!m_holding)
        return;
    m_replayTimer.stop();
    m_window->releaseCapture();
    m_heldEvents.clear();
    m_holding = false;
}

void ZnMouseMgr::suppressAfterPenUp()
{
    m_suppressing = true;
    m_suppressTimer.start();
}

void ZnMouseMgr::endSuppression()
{
    m_suppressTimer.stop();
    m_suppressing = false;
}
