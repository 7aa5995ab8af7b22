/*
 * Turns tablet packets into pen-down, drag and pen-up calls on the target. enableWintab opens the
 * device context, and until it succeeds the methods that act on that context do nothing. onPacket
 * trims the queue, decodes one sample, converts it to client coordinates and lets the left-button
 * state, together with m_penDown, choose the stroke call.
 */
#include "canvas/pen_input/wintab_receiver.h"

#include "canvas/pen_input/pressure_curves.h"
#include "platform/w32/w32.h"

using namespace w32;

ZnWintabReceiver::ZnWintabReceiver(ZnWin32Window& window) : ZnInputReceiver(window) {}
ZnWintabReceiver::ZnWintabReceiver(ZnDeviceEventHandler& handler) : ZnInputReceiver(handler) {}

ZnWintabReceiver::~ZnWintabReceiver() { m_device.closeAll(); }

bool ZnWintabReceiver::enableWintab()
{
    m_device.initialize();
    m_context = m_device.open(targetHandle());
    if (!m_context)
        return false;
    // Set only after a successful open, so a failed attempt can simply be repeated.
    m_enabled = true;
    updatePressureCurve();
    return true;
}

void ZnWintabReceiver::disableWintab()
{
    if (!m_enabled)
        return;
    m_device.closeAll();
    m_context = nullptr;
    m_enabled = false;
}

void ZnWintabReceiver::updatePressureCurve()
{
    std::int32_t minimum = 0, maximum = 0;
    m_device.pressureRange(minimum, maximum);
    rebuildPressureCurve(ZnPressurePath::Wintab, minimum, static_cast<std::uint32_t>(maximum));
}

void ZnWintabReceiver::bringContextToFront()
{
    if (!m_enabled)
        return;
    m_device.flushAll(m_context);
    m_device.bringToFront(m_context, true);
}

void ZnWintabReceiver::disableContext()
{
    if (m_enabled)
        m_device.setContextEnabled(m_context, false);
}

void ZnWintabReceiver::enableContext()
{
    if (m_enabled)
        m_device.setContextEnabled(m_context, true);
}

bool ZnWintabReceiver::discardPressedPackets() { return m_enabled && m_device.drainPressedPackets(); }

void ZnWintabReceiver::onPacket(WPARAM wParam, LPARAM lParam)
{
    MSG message{};
    message.hwnd = targetHandle();
    message.message = wintab::WT_PACKET;
    message.wParam = wParam;
    message.lParam = lParam;
    // A refusing target still has this packet and the older ones taken off the queue, and the
    // message goes to default handling.
    if (!targetAcceptsTabletPackets()) {
        m_device.flushQueue(message, true);
        DefWindowProcW(message.hwnd, message.message, wParam, lParam);
        return;
    }
    // Packets older than this one are dropped unread.
    m_device.flushQueue(message, false);
    WintabSample sample;
    if (!m_device.readPacket(message, sample))
        return;
    // Other cursor numbers leave the side as it was.
    if (sample.cursor == 2)
        setInverted(true);
    else if (sample.cursor == 1)
        setInverted(false);
    POINT client{sample.x, sample.y};
    ScreenToClient(message.hwnd, &client);
    const float pressure = pressureCurve(ZnPressurePath::Wintab).Map(sample.pressure);
    // The event's y grows upward from the client's bottom edge: with height 600, client y 100 and
    // fraction 51 it is 600 - 100.2 = 499.8.
    const ZnPenEvent event(float(client.x) + float(sample.fractionX) / 255.0f,
                           float(targetClientHeight()) - (float(client.y) + float(sample.fractionY) / 255.0f), pressure,
                           keyModifiers(), ZnPenEvent::kPen, 1.0f);
    bool left = false, middle = false, right = false;
    m_device.readButtons(message, left, middle, right);
    // Left pressed in two packets and released in the third gives down, drag, up.
    if (left) {
        if (!m_penDown) {
            m_penDown = true;
            mouseStrokeStarts();
            targetPenDown(event);
        } else {
            targetPenDrag(event);
        }
    } else if (m_penDown) {
        m_penDown = false;
        mousePenLifted();
        targetPenUp(event);
    }
    // This packet goes last, after its position and buttons have been read.
    m_device.flushQueue(message, true);
}
