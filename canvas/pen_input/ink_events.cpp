/*
 * Turns the ink collector's callbacks into window messages. The host prepares the sink, creates
 * the collector, connects the two and enables the collector last; from then on Invoke unpacks each
 * event and calls a virtual handler, which kyInkEvents overrides for the events it uses. A stroke
 * runs from CursorDown through NewPackets, scaled by the ratios from computeRatios, to whichever
 * comes first of a button release, a finished stroke, the cursor leaving range or an in-air batch.
 * These handlers share m_penDown, so only the first of them posts the pen-up. Teardown disconnects
 * before it releases what the handlers use.
 */
#include "canvas/pen_input/ink_events.h"

#include "platform/w32/w32.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace ink;

namespace {

// The packet handler moves the stamp on by ten each time.
std::atomic<std::uint32_t> g_packetCounter{0};
// In-air batches poll the inverted state on the first and every twentieth.
std::atomic<int> g_inAirPolls{0};

// An argument of another type becomes null here, and null or 0 in the helpers below, so a
// malformed event still reaches its handler, which has to cope with such values.
IInkCursor* cursorArg(const VARIANT& v)
{
    return v.type == VARIANT::Object ? static_cast<IInkCursor*>(v.object) : nullptr;
}
IUnknown* objectArg(const VARIANT& v) { return v.type == VARIANT::Object ? v.object : nullptr; }
std::int32_t numberArg(const VARIANT& v) { return v.type == VARIANT::I4 ? v.i4 : 0; }
const std::vector<std::int32_t>* arrayArg(const VARIANT& v) { return v.type == VARIANT::Array ? v.array : nullptr; }

// The messages carry a position in whole pixels of 16 bits each.
constexpr std::int32_t kMessageCoordinateLimit = 32768;
// The range is that of a signed 16-bit number: 32767 and -32768 fit, 32768 does not and would wrap
// to a negative position once packed.
bool fitsMessage(std::int32_t x, std::int32_t y)
{
    return x >= -kMessageCoordinateLimit && x < kMessageCoordinateLimit && y >= -kMessageCoordinateLimit &&
           y < kMessageCoordinateLimit;
}

}  // namespace

// The marshaler goes after the connection, since QueryInterface can hand it out for as long as the
// collector knows the sink.
InkCollectorEvents::~InkCollectorEvents()
{
    disconnect();
    if (m_marshaler)
        m_marshaler->Release();
}

HRESULT InkCollectorEvents::QueryInterface(const char* iid, void** out)
{
    if (std::strcmp(iid, IID_IUnknown) == 0 || std::strcmp(iid, IID_IDispatch) == 0 ||
        std::strcmp(iid, DIID__IInkCollectorEvents) == 0) {
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    if (std::strcmp(iid, IID_IMarshal) == 0 && m_marshaler) {
        m_marshaler->AddRef();
        *out = m_marshaler;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT InkCollectorEvents::GetTypeInfoCount(unsigned*) { return E_NOTIMPL; }
HRESULT InkCollectorEvents::GetTypeInfo(unsigned, void**) { return E_NOTIMPL; }
HRESULT InkCollectorEvents::GetIDsOfNames(const char16_t* const*, unsigned, std::int32_t*) { return E_NOTIMPL; }

// Unknown event numbers and missing arguments still return S_OK; the collector is never told of a
// failure.
HRESULT InkCollectorEvents::Invoke(std::int32_t dispId, DISPPARAMS* params)
{
    const std::vector<VARIANT> none;
    const std::vector<VARIANT>& a = params ? params->args : none;
    // Argument i of n, counted in the event's own order.
    auto arg = [&](std::size_t i, std::size_t n) -> VARIANT { return a.size() == n ? a[n - 1 - i] : VARIANT(); };
    switch (dispId) {
    case DISPID_ICEStroke: {
        const VARIANT cancel = arg(2, 3);
        Stroke(cursorArg(arg(0, 3)), objectArg(arg(1, 3)), cancel.type == VARIANT::BoolRef ? cancel.flagRef : nullptr);
        break;
    }
    case DISPID_ICECursorDown:
        CursorDown(cursorArg(arg(0, 2)), objectArg(arg(1, 2)));
        break;
    case DISPID_ICENewPackets:
        NewPackets(cursorArg(arg(0, 4)), objectArg(arg(1, 4)), numberArg(arg(2, 4)), arrayArg(arg(3, 4)));
        break;
    case DISPID_ICENewInAirPackets:
        NewInAirPackets(cursorArg(arg(0, 3)), numberArg(arg(1, 3)), arrayArg(arg(2, 3)));
        break;
    case DISPID_ICECursorButtonDown:
        CursorButtonDown(cursorArg(arg(0, 2)), objectArg(arg(1, 2)));
        break;
    case DISPID_ICECursorButtonUp:
        CursorButtonUp(cursorArg(arg(0, 2)), objectArg(arg(1, 2)));
        break;
    // The two range events look only at the last entry, which is the event's first argument, so
    // they accept any argument count above zero.
    case DISPID_ICECursorInRange:
        CursorInRange(a.empty() ? nullptr : cursorArg(a.back()));
        break;
    case DISPID_ICECursorOutOfRange:
        CursorOutOfRange(a.empty() ? nullptr : cursorArg(a.back()));
        break;
    case DISPID_ICESystemGesture:
        SystemGesture();
        break;
    case DISPID_ICEGesture:
        Gesture();
        break;
    case DISPID_ICETabletAdded:
        TabletAdded();
        break;
    case DISPID_ICETabletRemoved:
        TabletRemoved();
        break;
    case DISPID_IOEDblClick:
        DblClick();
        break;
    case DISPID_IOEMouseDown:
        MouseDown();
        break;
    case DISPID_IOEMouseMove:
        MouseMove();
        break;
    case DISPID_IOEMouseUp:
        MouseUp();
        break;
    case DISPID_IOEMouseWheel:
        MouseWheel();
        break;
    default:
        break;
    }
    return S_OK;
}

// Has to run before connect: QueryInterface offers IID_IMarshal only once m_marshaler is set. The
// free-threaded marshaler lets the collector's thread call the sink directly, without a proxy to
// the thread that made it.
HRESULT InkCollectorEvents::aggregateMarshaler() { return CoCreateFreeThreadedMarshaler(this, &m_marshaler); }

HRESULT InkCollectorEvents::connect(IInkCollector* collector)
{
    void* found = nullptr;
    HRESULT hr = collector->QueryInterface(IID_IConnectionPointContainer, &found);
    if (failed(hr))
        return hr;
    auto* container = static_cast<IConnectionPointContainer*>(found);
    // The container is needed only for this lookup and is released whatever the result; the
    // connection point holds its own reference until disconnect.
    hr = container->FindConnectionPoint(DIID__IInkCollectorEvents, &m_connectionPoint);
    container->Release();
    if (failed(hr))
        return hr;
    hr = m_connectionPoint->Advise(static_cast<IDispatch*>(this), &m_cookie);
    // Without a successful Advise there is no valid cookie, so the point is dropped here and
    // disconnect finds nothing to unadvise.
    if (failed(hr)) {
        m_connectionPoint->Release();
        m_connectionPoint = nullptr;
    }
    return hr;
}

// May be called repeatedly: the null connection point marks the work as done. The host's
// destructor, shutDown and the base destructor all rely on this.
void InkCollectorEvents::disconnect()
{
    if (!m_connectionPoint)
        return;
    m_connectionPoint->Unadvise(m_cookie);
    m_connectionPoint->Release();
    m_connectionPoint = nullptr;
}

kyInkEvents::~kyInkEvents() { shutDown(); }

// On failure it returns at once and leaves what it already acquired to shutDown or the destructor.
// The renderer and the screen context must both exist before computeRatios runs.
HRESULT kyInkEvents::initialize(w32::HWND window)
{
    m_window = window;
    HRESULT hr = aggregateMarshaler();
    if (failed(hr))
        return hr;
    void* renderer = nullptr;
    hr = CoCreateInstance(CLSID_InkRenderer, "IInkRenderer", &renderer);
    if (failed(hr))
        return hr;
    m_renderer = static_cast<IInkRenderer*>(renderer);
    m_screenDC = w32::GetDC(nullptr);
    computeRatios();
    return S_OK;
}

// Disconnects first, so that no event arrives while the renderer and the screen context go away.
// Each pointer is nulled after release, which makes a second call harmless.
void kyInkEvents::shutDown()
{
    disconnect();
    m_tipButtonId.clear();
    if (m_renderer) {
        m_renderer->Release();
        m_renderer = nullptr;
    }
    if (m_screenDC) {
        w32::ReleaseDC(nullptr, m_screenDC);
        m_screenDC = nullptr;
    }
}

// The renderer rounds to whole pixels, so one conversion gives only a coarse scale. This averages
// ink units per pixel over a run of neighbouring points about one pixel long, where the rounding
// errors largely cancel, and stores the inverse. If no point is usable, the old ratio stays.
void kyInkEvents::computeRatios()
{
    if (!m_renderer)
        return;
    constexpr std::int32_t kStart = 16888;
    float* ratios[2] = {&m_pixelsPerInkX, &m_pixelsPerInkY};
    std::int32_t first[2] = {kStart, kStart};
    m_renderer->InkSpaceToPixel(m_screenDC, &first[0], &first[1]);
    for (int axis = 0; axis < 2; ++axis) {
        // The run length is the rounded number of ink units per pixel. At 96 dpi, 16888 units land
        // on pixel 638, and 16888 / 638 = 26.47 gives 26 points; the resulting ratio is about
        // 0.0378.
        int count = first[axis] != 0 ? int(std::floor(double(kStart) / first[axis] + 0.5)) : 0;
        if (count == 0)
            count = 25;
        if (count > 256)
            count = 256;
        double sum = 0.0;
        int used = 0;
        for (std::int32_t i = kStart; i < kStart + count; ++i) {
            std::int32_t p[2] = {i, i};
            m_renderer->InkSpaceToPixel(m_screenDC, &p[0], &p[1]);
            // A point that lands on pixel 0 says nothing about the scale.
            if (p[axis] != 0) {
                sum += double(i) / p[axis];
                ++used;
            }
        }
        if (used > 0 && sum > 0.0)
            *ratios[axis] = float(double(used) / sum);
    }
}

void kyInkEvents::pressureRange(std::int32_t& minimum, std::int32_t& maximum) const
{
    minimum = m_pressureMin.load();
    maximum = m_pressureMax.load();
}

void kyInkEvents::touch() { m_activityStamp.store(w32::GetTickCount(), std::memory_order_relaxed); }

// The stamp then holds a count shared by all sinks, not the tick time that touch stores.
void kyInkEvents::touchPacket() { m_activityStamp.store(g_packetCounter += 10, std::memory_order_relaxed); }

void kyInkEvents::post(unsigned message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    w32::PostMessageW(m_window, message, wParam, lParam);
}

void kyInkEvents::penUpAtLast()
{
    m_penDown = false;
    post(kPenUp, 0, w32::MAKELPARAM(m_lastX, m_lastY));
}

bool kyInkEvents::isCurrent(IInkCursor* cursor)
{
    std::int32_t id = 0;
    return cursor && !failed(cursor->get_Id(&id)) && id == m_strokeCursorId;
}

// A message goes out only when the side changes, and a failed query leaves the known side as it
// was.
void kyInkEvents::pollInverted(IInkCursor* cursor)
{
    bool inverted = false;
    if (!cursor || failed(cursor->get_Inverted(&inverted)))
        return;
    // Sent, so the receiver knows the side before what is posted next.
    if (inverted && !m_eraser) {
        m_eraser = true;
        w32::SendMessageW(m_window, kEraser, 0, 0);
    } else if (!inverted && m_eraser) {
        m_eraser = false;
        w32::SendMessageW(m_window, kTip, 0, 0);
    }
}

// Records the cursor whose later events may end this stroke, and the tablet's pressure range,
// which becomes 0 to 0 if the tablet cannot tell it. A cursor whose tablet cannot be obtained is
// treated as a pen.
void kyInkEvents::CursorDown(IInkCursor* cursor, IUnknown*)
{
    touch();
    if (!cursor)
        return;
    cursor->get_Id(&m_strokeCursorId);
    m_penDown = true;
    // Forgets the last ink point, so a stroke that starts exactly where the previous one ended
    // still sends its first packet.
    m_lastInkX = m_lastInkY = -1;
    IInkTablet* tablet = nullptr;
    if (!failed(cursor->get_Tablet(&tablet)) && tablet) {
        int capabilities = 0;
        tablet->get_HardwareCapabilities(&capabilities);
        std::int32_t minimum = 0, maximum = 0;
        if (failed(tablet->GetPropertyMetrics(STR_GUID_NORMALPRESSURE, &minimum, &maximum)))
            minimum = maximum = 0;
        m_pressureMin = minimum;
        m_pressureMax = maximum;
        tablet->Release();
        // The mouse, which the collector reports as a cursor too.
        if (!(capabilities & THWC_HardProximity))
            return;
    }
    // The side must be settled before the pen-down is posted. The pen-down carries the cursor's id
    // in lParam, not a position.
    pollInverted(cursor);
    post(kPenDown, 0, m_strokeCursorId);
    computeRatios();
}

// Learns which button is the tip by finding the only one pressed while packets arrive. With none
// or several down the choice is unclear, so the id stays empty and the next batch tries again.
void kyInkEvents::findTipButton(IInkCursor* cursor)
{
    std::vector<IInkCursorButton*> buttons;
    if (failed(cursor->get_Buttons(&buttons)))
        return;
    IInkCursorButton* down = nullptr;
    int downCount = 0;
    for (IInkCursorButton* b : buttons) {
        int state = ICBS_Unavailable;
        if (!failed(b->get_State(&state)) && state == ICBS_Down) {
            ++downCount;
            down = b;
        }
    }
    if (downCount == 1 && failed(down->get_Id(&m_tipButtonId)))
        m_tipButtonId.clear();
}

// Tells whether a button release was the tip's, so that letting go of a barrel button does not end
// the stroke. When the tip is unknown or the buttons cannot be read, the answer is true and the
// stroke ends.
bool kyInkEvents::tipButtonIsUp(IInkCursor* cursor)
{
    std::vector<IInkCursorButton*> buttons;
    if (m_tipButtonId.empty() || failed(cursor->get_Buttons(&buttons)))
        return true;
    for (IInkCursorButton* b : buttons) {
        std::u16string id;
        if (!failed(b->get_Id(&id)) && id == m_tipButtonId) {
            int state = ICBS_Unavailable;
            b->get_State(&state);
            return state == ICBS_Up;
        }
    }
    // The remembered button does not belong to this cursor; forgetting it lets the next packets
    // learn the new one.
    m_tipButtonId.clear();
    return true;
}

void kyInkEvents::NewPackets(IInkCursor* cursor, IUnknown*, std::int32_t count, const std::vector<std::int32_t>* data)
{
    touchPacket();
    if (!data || m_suspended.load())
        return;
    if (m_tipButtonId.empty() && cursor)
        findTipButton(cursor);
    if (data->empty()) {
        std::printf("Error accessing NewPackets data!\n");
        return;
    }
    // The packet length follows from the data: 12 values in 3 packets give 4 each, of which the
    // first three are x, y and pressure and the fourth is skipped. A count of 1 or less means one
    // packet.
    const std::size_t perPacket = count > 1 ? data->size() / std::size_t(count) : data->size();
    if (perPacket < 2)
        return;
    for (std::size_t at = 0; at + perPacket <= data->size(); at += perPacket) {
        const std::int32_t x = (*data)[at], y = (*data)[at + 1];
        const std::int32_t pressure = perPacket >= 3 ? (*data)[at + 2] : 255;
        // A packet whose pixel lies beyond what the message carries cannot
        // be told to the window and is dropped.
        const float fx = float(x) * m_pixelsPerInkX * 256.0f, fy = float(y) * m_pixelsPerInkY * 256.0f;
        constexpr float kLimit = float(kMessageCoordinateLimit) * 256.0f;
        // Written as a negated test so that NaN is dropped too. The bound also keeps the
        // conversion to integers below within range.
        if (!(std::fabs(fx) < kLimit && std::fabs(fy) < kLimit))
            continue;
        // Positions are held in 1/256 pixel: x = 1000 at ratio 0.0378 gives 9676, which is pixel
        // 37 and fraction 204. The pixel goes into lParam; wParam takes the x fraction in its top
        // byte, the y fraction in the next and the pressure in the low 16 bits.
        const std::int32_t xs = static_cast<std::int32_t>(fx);
        const std::int32_t ys = static_cast<std::int32_t>(fy);
        const w32::WPARAM wParam =
            (w32::WPARAM(xs & 0xFF) << 24) | (w32::WPARAM(ys & 0xFF) << 16) | w32::WPARAM(pressure & 0xFFFF);
        const std::int32_t px = xs / 256, py = ys / 256;
        // Repeats are judged in ink units, so a move within one pixel is still sent, while a
        // change of pressure alone is not.
        if (x == m_lastInkX && y == m_lastInkY)
            continue;
        m_lastX = px;
        m_lastY = py;
        m_lastInkX = x;
        m_lastInkY = y;
        post(kPacket, wParam, w32::MAKELPARAM(px, py));
    }
}

void kyInkEvents::NewInAirPackets(IInkCursor* cursor, std::int32_t, const std::vector<std::int32_t>* data)
{
    touch();
    if (!data || m_suspended.load())
        return;
    // In-air data means the tip has left the surface, so an open stroke is closed before the hover
    // position is posted.
    if (m_penDown)
        penUpAtLast();
    if (data->size() < 2) {
        std::printf("Error accessing NewInAirPackets data!\n");
        return;
    }
    if (g_inAirPolls.load() == 0)
        pollInverted(cursor);
    g_inAirPolls.store((g_inAirPolls.load() + 1) % 20);
    // Only the first packet of a batch is reported, in whole pixels from the renderer, as hovering
    // needs no fractions.
    std::int32_t x = (*data)[0], y = (*data)[1];
    if (m_renderer)
        m_renderer->InkSpaceToPixel(m_screenDC, &x, &y);
    if (fitsMessage(x, y))
        post(kInAir, 0, w32::MAKELPARAM(x, y));
}

void kyInkEvents::Stroke(IInkCursor* cursor, IUnknown*, bool* cancel)
{
    touch();
    if (cancel)
        *cancel = true;  // the collector keeps no ink
    if (isCurrent(cursor) && m_penDown)
        penUpAtLast();
}

void kyInkEvents::CursorOutOfRange(IInkCursor* cursor)
{
    touch();
    if (isCurrent(cursor) && m_penDown)
        penUpAtLast();
}

void kyInkEvents::CursorButtonUp(IInkCursor* cursor, IUnknown*)
{
    touch();
    if (isCurrent(cursor) && tipButtonIsUp(cursor) && m_penDown)
        penUpAtLast();
}

// The sink is disconnected before the collector is disabled and released, and its renderer and
// screen context go last, when no more events can need them.
kyInkCollectorHost::~kyInkCollectorHost()
{
    m_events.disconnect();
    if (m_collector) {
        m_collector->put_Enabled(false);
        m_collector->Release();
        m_collector = nullptr;
    }
    m_events.shutDown();
}

// Any early return leaves a partly built host that the destructor can take down. Failures of the
// dynamic rendering calls are only printed; those of the window, redraw and event interest
// settings end the setup.
HRESULT kyInkCollectorHost::initialize(w32::HWND window)
{
    HRESULT hr = m_events.initialize(window);
    if (failed(hr))
        return hr;
    void* collector = nullptr;
    hr = CoCreateInstance(CLSID_InkCollector, "IInkCollector", &collector);
    if (failed(hr))
        return hr;
    m_collector = static_cast<IInkCollector*>(collector);
    if (failed(hr = m_events.connect(m_collector)))
        return hr;
    if (failed(hr = m_collector->put_hWnd(window)))
        return hr;
    bool state = false;
    if (failed(m_collector->put_DynamicRendering(false)))
        std::printf("Failed m_pIInkCollector->put_DynamicRendering( FALSE )\n");
    if (failed(m_collector->get_DynamicRendering(&state)))
        std::printf("Failed the other too...\n");
    if (failed(hr = m_collector->put_AutoRedraw(false)))
        return hr;
    if (failed(m_collector->get_AutoRedraw(&state)))
        std::printf("Failed get_AutoRedraw other too...\n");
    // The collector shows no cursor of its own.
    m_collector->put_MousePointer(IMP_Custom);
    m_collector->put_MouseIcon(nullptr);
    const std::pair<int, bool> interest[] = {
        {ICEI_Stroke, true},   {ICEI_CursorDown, true}, {ICEI_CursorButtonUp, true}, {ICEI_CursorOutOfRange, true},
        {ICEI_MouseUp, false}, {ICEI_MouseDown, false}, {ICEI_NewPackets, true},     {ICEI_NewInAirPackets, true}};
    for (const auto& [event, on] : interest)
        if (failed(hr = m_collector->SetEventInterest(event, on)))
            return hr;
    // Enabled last, once the sink, the window and the event choices are in place.
    return m_collector->put_Enabled(true);
}
