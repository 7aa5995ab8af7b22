#include "canvas/pen_input/ink_receiver.h"

#include "canvas/pen_input/pressure_curves.h"
#include "platform/w32/w32.h"
#include "services/shell/windows_version.h"

using namespace w32;

kyInkHelper::kyInkHelper(HWND window, kyInkCollectorHost* host) : m_window(window), m_host(host)
{
    m_watchdogTimer.fired.connect(new kyRTB::FunctionVoidMember<kyInkHelper>(this, &kyInkHelper::onWatchdog),
                                  m_trackingSignal);
}

kyInkHelper::~kyInkHelper() = default;

void kyInkHelper::startWatchdog()
{
    m_lastSeenStamp = m_host->events().activityStamp();
    m_watchdogTimer.start();
}

void kyInkHelper::stopWatchdog() { m_watchdogTimer.stop(); }

void kyInkHelper::onWatchdog()
{
    const std::uint32_t stamp = m_host->events().activityStamp();
    if (stamp != m_lastSeenStamp) {
        m_lastSeenStamp = stamp;
        return;
    }
    // Silent for a whole period while the pen is down.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(m_window, &cursor);
    PostMessageW(m_window, kyInkEvents::kPenUp, 0, MAKELPARAM(cursor.x, cursor.y));
}

ZnInkReceiver::ZnInkReceiver(ZnWin32Window& window) : ZnInputReceiver(window) {}
ZnInkReceiver::ZnInkReceiver(ZnDeviceEventHandler& handler) : ZnInputReceiver(handler) {}

ZnInkReceiver::~ZnInkReceiver()
{
    m_inkHelper.reset();
    m_host.reset();
}

bool ZnInkReceiver::enableInk()
{
    if (!isTabletPC() || targetWintabActive())
        return false;
    auto host = std::make_unique<kyInkCollectorHost>();
    if (ink::failed(host->initialize(targetHandle())))
        return false;
    m_host = std::move(host);
    m_inkHelper = std::make_unique<kyInkHelper>(targetHandle(), m_host.get());
    m_enabled = true;
    updatePressureCurve();
    return true;
}

void ZnInkReceiver::updatePressureCurve()
{
    if (!m_enabled)
        return;
    std::int32_t minimum = 0, maximum = 0;
    m_host->events().pressureRange(minimum, maximum);
    if (minimum < 0 || maximum < 0) {
        minimum = 0;
        maximum = 255;
    }
    rebuildPressureCurve(ZnPressurePath::Ink, minimum, static_cast<std::uint32_t>(maximum) & 0xFFFF);
}

ZnPenEvent ZnInkReceiver::eventAt(int x, int y, float pressure) const
{
    return ZnPenEvent(x, targetClientHeight() - y, pressure, keyModifiers(), ZnPenEvent::kPen, 1.0f);
}

void ZnInkReceiver::onPenDown()
{
    // A pen down while the right button is held belongs to it.
    if (!m_enabled || m_penDown || (GetAsyncKeyState(VK_RBUTTON) & 0x8001) != 0)
        return;
    m_inkHelper->startWatchdog();
    m_penDown = true;
    updatePressureCurve();
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(targetHandle(), &cursor);
    const ZnPenEvent event = eventAt(cursor.x, cursor.y, 0.0f);
    if (!hasEventHandler())
        mouseStrokeStarts();
    targetPenDown(event);
}

void ZnInkReceiver::onPacket(LPARAM lParam, unsigned fractions, unsigned pressure)
{
    if (!m_penDown)
        return;
    const float p = pressureCurve(ZnPressurePath::Ink).Map(static_cast<std::int32_t>(pressure));
    const float x = float(GET_X_LPARAM(lParam)) + float(fractions >> 8) / 256.0f;
    const float y = float(targetClientHeight()) - (float(GET_Y_LPARAM(lParam)) + float(fractions & 0xFF) / 256.0f);
    targetPenDrag(ZnPenEvent(x, y, p, keyModifiers(), ZnPenEvent::kPen, 1.0f));
}

void ZnInkReceiver::onPenUp(LPARAM lParam)
{
    if (!m_penDown)
        return;
    m_inkHelper->stopWatchdog();
    m_penDown = false;
    const ZnPenEvent event = eventAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0.0f);
    if (!hasEventHandler())
        mousePenLifted();
    targetPenUp(event);
}

void ZnInkReceiver::onEraser() { setInverted(true); }
void ZnInkReceiver::onTip() { setInverted(false); }

void ZnInkReceiver::suspendInk()
{
    if (!m_enabled)
        return;
    m_host->events().setSuspended(true);
    if (m_penDown) {
        m_inkHelper->stopWatchdog();
        m_penDown = false;
    }
}

void ZnInkReceiver::resumeInk()
{
    if (m_enabled)
        m_host->events().setSuspended(false);
}
