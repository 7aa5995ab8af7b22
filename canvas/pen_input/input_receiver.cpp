#include "canvas/pen_input/input_receiver.h"

#include "canvas/pen_input/mouse_manager.h"
#include "platform/w32/w32.h"
#include "windows/window/win32_window.h"

using namespace w32;

void ZnInputReceiver::returnToTip()
{
    if (!m_inverted)
        return;
    m_inverted = false;
    targetTipSide();
}

HWND ZnInputReceiver::targetHandle() const
{
    return m_eventHandler ? m_eventHandler->windowHandle() : m_window->handle();
}

int ZnInputReceiver::targetClientHeight() const
{
    if (!m_eventHandler)
        return m_window->clientHeight();
    RECT client{};
    GetClientRect(m_eventHandler->windowHandle(), &client);
    return client.bottom - client.top;
}

void ZnInputReceiver::targetPenDown(const ZnPenEvent& event)
{
    if (m_eventHandler)
        m_eventHandler->onPenDown(event);
    else
        m_window->onPenDown(event);
}

void ZnInputReceiver::targetPenDrag(const ZnPenEvent& event)
{
    if (m_eventHandler)
        m_eventHandler->onPenDrag(event);
    else
        m_window->onPenDrag(event);
}

void ZnInputReceiver::targetPenUp(const ZnPenEvent& event)
{
    if (m_eventHandler)
        m_eventHandler->onPenUp(event);
    else
        m_window->onPenUp(event);
}

void ZnInputReceiver::targetEraserSide()
{
    if (m_eventHandler)
        m_eventHandler->onEraserSide();
    else
        m_window->onEraserSide();
}

void ZnInputReceiver::targetTipSide()
{
    if (m_eventHandler)
        m_eventHandler->onTipSide();
    else
        m_window->onTipSide();
}

bool ZnInputReceiver::targetAcceptsTabletPackets() const
{
    return m_eventHandler ? m_eventHandler->acceptsTabletInput() : m_window->isMouseInside();
}

bool ZnInputReceiver::targetWintabActive() const
{
    if (m_eventHandler)
        return m_eventHandler->isWintabOpen();
    return m_window->wintabHandler() && m_window->wintabHandler()->isEnabled();
}

void ZnInputReceiver::setInverted(bool inverted)
{
    if (inverted == m_inverted)
        return;
    m_inverted = inverted;
    if (inverted)
        targetEraserSide();
    else
        targetTipSide();
}

void ZnInputReceiver::mouseStrokeStarts()
{
    if (auto* mouse = m_window ? dynamic_cast<ZnMouseMgr*>(m_window->mouseHandler()) : nullptr) {
        mouse->cancelHeldEvents();
        mouse->forgetPenDown();
    }
}

void ZnInputReceiver::mousePenLifted()
{
    if (auto* mouse = m_window ? dynamic_cast<ZnMouseMgr*>(m_window->mouseHandler()) : nullptr)
        mouse->suppressAfterPenUp();
}

ZnInputReceiver* inkReceiverOf(const ZnWin32Window& window)
{
    return dynamic_cast<ZnInputReceiver*>(window.inkHandler());
}

ZnInputReceiver* wintabReceiverOf(const ZnWin32Window& window)
{
    return dynamic_cast<ZnInputReceiver*>(window.wintabHandler());
}
