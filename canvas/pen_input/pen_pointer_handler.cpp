#include "canvas/pen_input/pen_pointer_handler.h"

#include "canvas/pen_input/pen_input_services.h"
#include "canvas/pen_input/pressure_curves.h"
#include "platform/w32/w32.h"
#include "services/shell/windows_version.h"
#include "windows/window/win32_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

using namespace w32;

namespace {

constexpr UINT32 kInContact = 0x4;      // POINTER_FLAG_INCONTACT, in wParam's high word
constexpr UINT32 kSecondButton = 0x20;  // POINTER_FLAG_SECONDBUTTON: the barrel button

// Serves every handler; the user-interface thread is the only reader.
POINTER_PEN_INFO g_sharedHistory[ZnPenPointerHandler::kSharedRecords];

}  // namespace

ZnPenPointerHandler::ZnPenPointerHandler(ZnWin32Window& window) : ZnInputReceiver(window) {}

bool ZnPenPointerHandler::enablePointerPen()
{
    if (!isWindows8OrLater())
        return false;
    updatePressureCurve();
    m_enabled = true;
    return true;
}

void ZnPenPointerHandler::updatePressureCurve() { rebuildPressureCurve(ZnPressurePath::Pointer, 0, 1024); }

unsigned ZnPenPointerHandler::historyStep(unsigned entries)
{
    return entries > 64 ? 16 : entries > 32 ? 8 : entries > 16 ? 4 : entries > 8 ? 2 : 1;
}

ZnPenPointerHandler::Frame ZnPenPointerHandler::currentFrame() const
{
    Frame frame;
    frame.screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    frame.screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    POINT origin{0, 0};
    ClientToScreen(m_window->handle(), &origin);
    frame.clientLeft = origin.x;
    frame.clientTop = origin.y;
    frame.modifiers = keyModifiers();
    return frame;
}

ZnPenPointerHandler::HimetricRatio& ZnPenPointerHandler::ratioOf(HANDLE device)
{
    // One digitiser draws whole strokes: its entry is kept at hand. The map
    // never loses an entry, so the pointer to it stays good.
    if (!m_lastRatio || device != m_lastDevice) {
        m_lastRatio = &m_ratiosByDevice[device];
        m_lastDevice = device;
    }
    return *m_lastRatio;
}

void ZnPenPointerHandler::addCalibrationSample(const POINTER_PEN_INFO& record, const Frame& frame, HimetricRatio& ratio)
{
    if (ratio.samples >= kCalibrationSamples)
        return;
    const std::int64_t dx = std::int64_t(record.pointerInfo.ptPixelLocationRaw.x) - frame.screenLeft;
    const std::int64_t dy = std::int64_t(record.pointerInfo.ptPixelLocationRaw.y) - frame.screenTop;
    // A sample on the virtual screen's left or top edge has no ratio.
    if (dx == 0 || dy == 0)
        return;
    const float rx = float(record.pointerInfo.ptHimetricLocationRaw.x) / float(dx);
    const float ry = float(record.pointerInfo.ptHimetricLocationRaw.y) / float(dy);
    const float n = float(ratio.samples);
    ratio.ratioX = (ratio.ratioX * n + rx) / (n + 1.0f);
    ratio.ratioY = (ratio.ratioY * n + ry) / (n + 1.0f);
    ++ratio.samples;
}

void ZnPenPointerHandler::screenPosition(const POINTER_PEN_INFO& record, const Frame& frame, float* x, float* y)
{
    // A converted record counts twice in its device's calibration (once for
    // the event, once for its position), so a device's mean is fixed after
    // its thirteenth record.
    HimetricRatio& ratio = ratioOf(record.pointerInfo.sourceDevice);
    addCalibrationSample(record, frame, ratio);
    addCalibrationSample(record, frame, ratio);
    m_currentRatioX = ratio.ratioX;
    m_currentRatioY = ratio.ratioY;
    const POINTER_INFO& info = record.pointerInfo;
    // Until a device has a usable sample its pixel location stands in.
    *x = m_currentRatioX != 0.0f ? float(info.ptHimetricLocationRaw.x) / m_currentRatioX + float(frame.screenLeft)
                                 : float(info.ptPixelLocationRaw.x);
    *y = m_currentRatioY != 0.0f ? float(info.ptHimetricLocationRaw.y) / m_currentRatioY + float(frame.screenTop)
                                 : float(info.ptPixelLocationRaw.y);
}

ZnPenEvent ZnPenPointerHandler::makeEvent(const POINTER_PEN_INFO& record) { return makeEvent(record, currentFrame()); }

ZnPenEvent ZnPenPointerHandler::makeEvent(const POINTER_PEN_INFO& record, const Frame& frame)
{
    float x = 0.0f, y = 0.0f;
    screenPosition(record, frame, &x, &y);
    if (!isWindows81OrLater()) {
        x /= penDpiScaleX();
        y /= penDpiScaleY();
    }
    // A calibration or scale that gives no number falls back on the pixel
    // location, and a position is held within any screen's reach, so that it
    // stays a whole number of pixels the window layer can hold.
    if (!std::isfinite(x))
        x = float(record.pointerInfo.ptPixelLocationRaw.x);
    if (!std::isfinite(y))
        y = float(record.pointerInfo.ptPixelLocationRaw.y);
    constexpr float kReach = float(kMaxPenCoordinate);
    x = std::min(std::max(x, -kReach), kReach);
    y = std::min(std::max(y, -kReach), kReach);
    const float wholeX = std::trunc(x), wholeY = std::trunc(y);
    const POINT client{static_cast<LONG>(wholeX) - frame.clientLeft, static_cast<LONG>(wholeY) - frame.clientTop};
    const float pressure = pressureCurve(ZnPressurePath::Pointer).Map(static_cast<std::int32_t>(record.pressure));
    return ZnPenEvent(float(client.x) + (x - wholeX),
                      float(m_window->clientHeight()) - (float(client.y) + (y - wholeY)), pressure, frame.modifiers,
                      ZnPenEvent::kPen, 1.0f);
}

bool ZnPenPointerHandler::handleMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (!m_enabled)
        return false;
    const UINT32 pointerId = LOWORD(wParam);
    POINTER_INPUT_TYPE type = 0;
    POINTER_PEN_INFO record{};
    if (!penPointerType(pointerId, &type) || type != PT_PEN || !penPointerPenInfo(pointerId, &record))
        return false;
    setInverted((record.penFlags & (PEN_FLAG_INVERTED | PEN_FLAG_ERASER)) != 0);
    const Frame frame = currentFrame();
    const ZnPenEvent event = makeEvent(record, frame);
    const UINT32 flags = HIWORD(wParam);
    switch (message) {
    case WM_POINTERDOWN:
        if (flags & kSecondButton) {
            const int x = static_cast<int>(event.x() + 0.5f);
            const int y = m_window->clientHeight() - static_cast<int>(event.y() + 0.5f);
            m_window->onRightButtonDown(MAKELPARAM(x, y), wParam);
        } else {
            m_window->onPenDown(event);
        }
        return true;
    case WM_POINTERUP:
        m_window->onPenUp(event);
        return true;
    case WM_POINTERENTER:
        m_window->onPenEnter();
        return true;
    case WM_POINTERLEAVE:
        m_window->onPenLeave();
        return true;
    case WM_POINTERUPDATE:
        // A hovering pen is left to the default procedure's mouse moves.
        if (!(flags & kInContact))
            return false;
        deliverHistory(pointerId, frame);
        return true;
    default:
        return false;
    }
}

void ZnPenPointerHandler::deliverHistory(UINT32 pointerId, const Frame& frame)
{
    UINT32 entries = 0, pointers = 0;
    if (!penPointerFrameHistory(pointerId, &entries, &pointers, nullptr) || entries == 0 || pointers == 0)
        return;
    const std::uint64_t records = std::uint64_t(entries) * pointers;
    if (records > kMaxHistoryRecords)
        return;
    std::unique_ptr<POINTER_PEN_INFO[]> allocated;
    POINTER_PEN_INFO* buffer = g_sharedHistory;
    m_lastHistoryAllocated = records > kSharedRecords;
    if (m_lastHistoryAllocated) {
        allocated.reset(new (std::nothrow) POINTER_PEN_INFO[records]);
        if (!allocated)
            return;
        buffer = allocated.get();
    }
    const std::uint64_t capacity = m_lastHistoryAllocated ? records : kSharedRecords;
    if (penPointerFrameHistory(pointerId, &entries, &pointers, buffer) &&
        std::uint64_t(entries) * pointers <= capacity) {
        const unsigned step = historyStep(entries);
        for (long entry = long(entries) - 1; entry >= 0; entry -= long(step))
            for (UINT32 p = 0; p < pointers; ++p) {
                const POINTER_PEN_INFO& record = buffer[std::size_t(entry) * pointers + p];
                if (record.pointerInfo.pointerId == pointerId)
                    m_window->onPenDrag(makeEvent(record, frame));
            }
    }
    // The frame's records are delivered: its other messages go.
    penPointerSkipFrame(pointerId);
}
