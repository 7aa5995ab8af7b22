/*
 * Loads the Wintab driver, opens a context on it for one window and turns the packets announced by
 * message into screen pixels with 8-bit fractions, pressure and mouse-like buttons. initialize()
 * has to succeed before open(), and an open() that fails along the way clears m_ready, so
 * initialize() must run again before another try. open() settles the shift, output height and
 * screen origin that readPacket() later uses, so these must match the context in use. Reading only
 * peeks: packets stay in the driver's queue until flushQueue() or flushAll() removes them.
 */
#include "canvas/pen_input/wintab_device.h"

#include "canvas/pen_input/input_receiver.h"
#include "platform/w32/w32.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace w32;
using namespace wintab;

namespace {

// The driver's first packets of cursor 0 after start can carry a pressure
// at either end of the range; they are refused until one lies between.
bool g_filterFirstPackets = true;

// Removing packets goes through a buffer of the whole queue.
PACKET g_removed[kyWintabDevice::kQueuePackets];

template <class Function>
bool take(Function& entry, HMODULE module, const char* name)
{
    entry = reinterpret_cast<Function>(wintab::procAddress(module, name));
    return entry != nullptr;
}

// Only the variable's presence counts, so an empty value turns the output on too.
bool debugInit() { return std::getenv("ORBEL_MB_DEBUG_WACOM_INIT") != nullptr; }

}  // namespace

kyWintabDevice::~kyWintabDevice()
{
    // The contexts are closed first because m_close points into the library that unload() frees.
    closeAll();
    unload();
}

int kyWintabDevice::shiftFor(std::int32_t width, std::int32_t height)
{
    // The larger side decides. Below each limit the output extent stays under 65536: 2047 << 5 =
    // 65504 and 4095 << 4 = 65520.
    if (width < 2048 && height < 2048)
        return 5;
    if (width < 4096 && height < 4096)
        return 4;
    return 3;
}

bool kyWintabDevice::filteringFirstPackets() { return g_filterFirstPackets; }
void kyWintabDevice::resetFirstPacketFilter() { g_filterFirstPackets = true; }

bool kyWintabDevice::load()
{
    m_module = wintab::loadLibrary("Wintab32");
    // The chain stops at the first missing entry, so a driver with only part of the set is
    // unloaded again and m_ready ends false.
    const bool all = m_module && take(m_info, m_module, "WTInfoA") && take(m_open, m_module, "WTOpenA") &&
                     take(m_queueSizeSet, m_module, "WTQueueSizeSet") && take(m_close, m_module, "WTClose") &&
                     take(m_dataPeek, m_module, "WTDataPeek") && take(m_dataGet, m_module, "WTDataGet") &&
                     take(m_queuePacketsEx, m_module, "WTQueuePacketsEx") && take(m_overlap, m_module, "WTOverlap") &&
                     take(m_enable, m_module, "WTEnable");
    if (!all)
        unload();
    return all;
}

bool kyWintabDevice::unload()
{
    // Open contexts are not closed here; that has to happen earlier, while m_close is still set.
    m_ready = false;
    m_info = nullptr;
    m_queueSizeSet = nullptr;
    m_open = nullptr;
    m_close = nullptr;
    m_dataPeek = nullptr;
    m_dataGet = nullptr;
    m_queuePacketsEx = nullptr;
    m_overlap = nullptr;
    m_enable = nullptr;
    const HMODULE module = m_module;
    m_module = nullptr;
    return module && wintab::freeLibrary(module);
}

void kyWintabDevice::initialize()
{
    if (!load())
        return;
    if (m_info(0, 0, nullptr) == 0) {
        m_ready = false;
        return;
    }
    m_ready = true;
    m_contextCount = 0;
    // The handles are forgotten, not closed, so closeAll() has to come before a repeated
    // initialize().
    for (HCTX& c : m_contexts)
        c = nullptr;
    UINT devices = 0;
    m_deviceCount = ask(WTI_INTERFACE, IFC_NDEVICES, devices) ? devices : 0;
    m_ready = m_deviceCount > 0;
}

bool kyWintabDevice::ask(UINT category, UINT index, void* item, UINT size)
{
    // The size is asked first with a null buffer, so a reply larger than the item is not written
    // over it, such as a four-byte answer over a one-byte button count. The second call can still
    // fail after writing, which is why open() zeroes its items on false.
    return m_info(category, index, nullptr) == size && m_info(category, index, item) == size;
}

HCTX kyWintabDevice::openContext(HWND window, LOGCONTEXTA& context)
{
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
        if (HCTX handle = m_open(window, &context, TRUE))
            return handle;
    return nullptr;
}

HCTX kyWintabDevice::open(HWND window)
{
    // One owner at a time: until closeAll() clears the owner window, a second open() gets null and
    // the context already open is untouched.
    if (m_ownerWindow || !m_ready || m_contextCount >= kMaxContexts)
        return nullptr;
    m_ownerWindow = window;
    LOGCONTEXTA context{};
    // A default context the driver does not give, or one on a device no
    // category describes, opens nothing.
    if (!ask(WTI_DEFSYSCTX, 0, context) || context.lcDevice >= kCategoriesOfAKind) {
        m_ready = false;
        m_ownerWindow = nullptr;
        return nullptr;
    }
    std::snprintf(context.lcName, sizeof context.lcName, "kyWintabDevice %p", static_cast<void*>(this));
    context.lcOptions |= CXO_MESSAGES | CXO_CSRMESSAGES;
    // The mask selects which fields the driver writes into a packet, so it and the PACKET
    // structure have to change together.
    context.lcPktData = 0x17E0;
    context.lcMoveMask = 0x17E0;
    context.lcPktMode = 0;
    context.lcBtnUpMask = context.lcBtnDnMask;
    context.lcOutOrgX = context.lcOutOrgY = 0;
    context.lcPktRate = 120;
    const bool debug = debugInit();
    const int monitors = GetSystemMetrics(SM_CMONITORS);
    if (std::getenv("ORBEL_QUILLMARCH_USE_WACOM_NUMBERS")) {
        m_screenOriginX = context.lcSysOrgX;
        m_screenOriginY = context.lcSysOrgY;
        m_screenWidth = context.lcSysExtX;
        m_screenHeight = context.lcSysExtY;
        if (debug)
            std::printf(
                "\nQuillmarch: Wintab reports that; \n lcSysOrgX = %d, lcSysOrgY = %d, lcSysExtX = %d, lcSysExtY "
                "= %d (MonitorCount = %d)\n\n",
                context.lcSysOrgX, context.lcSysOrgY, context.lcSysExtX, context.lcSysExtY, monitors);
    } else {
        // The virtual screen spans all monitors, and its origin is negative when one lies left of
        // or above the primary; readPacket() adds it after the shift.
        m_screenOriginX = GetSystemMetrics(SM_XVIRTUALSCREEN);
        m_screenOriginY = GetSystemMetrics(SM_YVIRTUALSCREEN);
        m_screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        m_screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }
    if (debug)
        std::printf(
            "\nQuillmarch: Windows reports that the primary monitor's origin and size are; \n OrgX = %d, OrgY = "
            "%d, ExtX = %d, ExtY = %d (MonitorCount = %d)\n\n",
            GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), monitors);
    m_subPixelShift = shiftFor(m_screenWidth, m_screenHeight);
    // The driver's own numbers may describe any area: one that is empty or
    // whose output extent a context cannot hold leaves the path off.
    auto setExtents = [&] {
        // This runs again after a back-off, so that the extents and m_outputHeight follow the
        // shift. With shift 5, 1920 x 1080 gives 61440 x 34560. On failure nothing is written.
        const std::int64_t scale = std::int64_t(1) << m_subPixelShift;
        const std::int64_t width = std::int64_t(m_screenWidth) * scale;
        const std::int64_t height = std::int64_t(m_screenHeight) * scale;
        if (m_screenWidth <= 0 || m_screenHeight <= 0 || width > INT32_MAX || height > INT32_MAX)
            return false;
        context.lcOutExtX = std::int32_t(width);
        context.lcOutExtY = std::int32_t(height);
        m_outputHeight = std::int32_t(height);
        return true;
    };
    if (!setExtents()) {
        m_ready = false;
        m_ownerWindow = nullptr;
        return nullptr;
    }
    if (debug)
        std::printf("Quillmarch: Wintab init extent set to =  %d, %d, %d, %d, shift amount %d\n", context.lcOutOrgX,
                    context.lcOutExtX, context.lcOutOrgY, context.lcOutExtY, m_subPixelShift);
    HCTX handle = openContext(window, context);
    if (!handle) {
        // A failed open leaves no owner behind, so the tablet-reset command
        // or a later enabling can try again.
        m_ready = false;
        m_ownerWindow = nullptr;
        return nullptr;
    }
    // What the driver does not tell asks for no back-off.
    AXIS x{}, y{};
    if (!ask(WTI_DEVICES + context.lcDevice, DVC_X, x) || !ask(WTI_DEVICES + context.lcDevice, DVC_Y, y))
        x = y = AXIS{};
    std::int32_t defaultExtX = 0, defaultExtY = 0;
    if (!ask(WTI_DEFCONTEXT, CTX_OUTEXTX, defaultExtX) || !ask(WTI_DEFCONTEXT, CTX_OUTEXTY, defaultExtY))
        defaultExtX = defaultExtY = 0;
    auto printAxes = [&](const char* sysEnd) {
        std::printf("Wintab init extent =  %d, %d\n", context.lcOutExtX, context.lcOutExtY);
        std::printf("Wintab init xy axis min,max, res (%d, %d, %d), (%d, %d, %d), \n", x.axMin, x.axMax,
                    int(x.axResolution), y.axMin, y.axMax, int(y.axResolution));
        std::printf("Wintab Init OutExt = %d, %d, %d, %d\n", 0, defaultExtX, 0, defaultExtY);
        std::printf("Wintab Init SysExt = %d, %d, %d, %d\n%s", context.lcSysOrgX, context.lcSysOrgY, context.lcSysExtX,
                    context.lcSysExtY, sysEnd);
    };
    if (debug)
        printAxes("");
    constexpr FIX32 k500 = 0x01F40000;
    // Compared as unsigned, a negative default extent counts as huge and asks for the back-off,
    // while the zeros of a failed query never do.
    if (std::uint32_t(defaultExtX) > std::uint32_t(context.lcOutExtX) ||
        std::uint32_t(defaultExtY) > std::uint32_t(context.lcOutExtY) || x.axResolution == k500 ||
        y.axResolution == k500) {
        // The shift drops by one bit, once, and before setExtents(), which reads it: a width of
        // 1920 goes from 61440 to 30720. The first context is closed before the second is opened,
        // so a failure here leaves none open.
        --m_subPixelShift;
        m_close(handle);
        handle = setExtents() ? openContext(window, context) : nullptr;
        if (debug) {
            std::printf("Quillmarch -- had to back off tablet sub-pixel accuracy.\n");
            std::printf("new values after reopening the context are;\n");
            printAxes("\n");
        }
        if (!handle) {
            m_ready = false;
            m_ownerWindow = nullptr;
            return nullptr;
        }
    }
    // The handle is stored only now, so the failures above leave nothing in the array for
    // closeAll() to close a second time.
    m_contexts[m_contextCount] = handle;
    m_queueSizeSet(handle, kQueuePackets);
    ++m_contextCount;
    // An unknown range is an empty one, which the curve takes as 0..1024.
    AXIS pressure{};
    if (!ask(WTI_DEVICES + context.lcDevice, DVC_NPRESSURE, pressure))
        pressure = AXIS{};
    m_pressureMin = pressure.axMin;
    m_pressureMax = pressure.axMax;
    if (debug)
        std::fflush(stdout);
    return handle;
}

void kyWintabDevice::closeAll()
{
    if (!m_ready)
        return;
    for (unsigned i = 0; i < m_contextCount; ++i)
        if (m_contexts[i]) {
            m_close(m_contexts[i]);
            m_contexts[i] = nullptr;
        }
    // m_ready stays true and the library stays loaded, so open() can follow without another
    // initialize().
    m_contextCount = 0;
    m_ownerWindow = nullptr;
}

HCTX kyWintabDevice::resolveContext(HCTX context) const
{
    for (unsigned i = 0; i < m_contextCount; ++i)
        if (m_contexts[i] == context)
            return context;
    // A handle this device does not know falls back to the first context, which is null after
    // closeAll().
    return m_contexts[0];
}

bool kyWintabDevice::peek(const MSG& message, PACKET& packet)
{
    const UINT serial = static_cast<UINT>(message.wParam);
    int count = 0;
    const int n =
        m_dataPeek(resolveContext(reinterpret_cast<HCTX>(message.lParam)), serial, serial, 1, &packet, &count);
    // Both the number found for the serial and the number copied must be 1; a packet already
    // removed from the queue gives false.
    return n == 1 && count == 1;
}

bool kyWintabDevice::readPacket(const MSG& message, WintabSample& sample)
{
    sample.valid = false;
    PACKET packet{};
    if (!m_ready || !peek(message, packet))
        return false;
    // In 64 bits, as a packet may hold any coordinate: one that lies on no
    // screen is refused, not wrapped round. The fractions are the low bits.
    const int shift = m_subPixelShift;
    // Tablet y grows upward and screen y downward, so y is measured from the output's top. With
    // shift 4 and a height of 23040, pkY 23000 gives d = 40: row 2 and a fraction of 128, half a
    // pixel.
    const std::int64_t d = std::int64_t(m_outputHeight) - packet.pkY;
    const std::int64_t x = (std::int64_t(packet.pkX) >> shift) + m_screenOriginX;
    const std::int64_t y = (d >> shift) + m_screenOriginY;
    if (x < -kMaxPenCoordinate || x > kMaxPenCoordinate || y < -kMaxPenCoordinate || y > kMaxPenCoordinate)
        return false;
    // This comes after the position check, so a packet on no screen cannot turn the filter off.
    // For a range of 0..1023, pressures 1 to 1021 pass and end the filtering for every device.
    if (g_filterFirstPackets && packet.pkCursor == 0) {
        const std::int64_t p = static_cast<std::int32_t>(packet.pkNormalPressure);
        if (p <= m_pressureMin || p >= std::int64_t(m_pressureMax) - 1)
            return false;
        g_filterFirstPackets = false;
    }
    sample.x = std::int32_t(x);
    // The shift above rounds down, so the fraction is positive left of the origin too: pkX -1 with
    // shift 5 gives -1 before the origin is added, and a fraction of 248. The unsigned cast drops
    // the sign before shifting left.
    sample.fractionX = std::int32_t((std::uint32_t(packet.pkX) << (8 - shift)) & 0xFFu);
    sample.y = std::int32_t(y);
    sample.fractionY = std::int32_t((std::uint64_t(d) << (8 - shift)) & 0xFFu);
    sample.pressure = static_cast<std::int32_t>(packet.pkNormalPressure);
    sample.azimuth = packet.pkAzimuth;
    sample.altitude = packet.pkAltitude;
    sample.twist = packet.pkTwist;
    sample.cursor = static_cast<std::int32_t>(packet.pkCursor);
    sample.valid = true;
    return true;
}

bool kyWintabDevice::readButtons(const MSG& message, bool& left, bool& middle, bool& right)
{
    // False means that no button is down or that it cannot be known, and the outputs are then
    // false. True with all three false means that a button is down which maps to no left, middle
    // or right action.
    left = middle = right = false;
    PACKET packet{};
    if (!m_ready || message.message != WT_PACKET || !peek(message, packet))
        return false;
    // A cursor number beyond the cursors' categories names none: its
    // buttons are unknown.
    if (packet.pkCursor >= kCategoriesOfAKind)
        return false;
    std::uint8_t buttons = 0;
    if (!ask(WTI_CURSORS + packet.pkCursor, CSR_BUTTONS, buttons))
        return false;
    bool pressed[3] = {false, false, false};
    bool any = false;
    // Only the first three buttons count, and bits beyond the cursor's own number are ignored:
    // with one button, a mask of 2 reads as nothing pressed.
    for (int b = 0; b < std::min<int>(buttons, 3); ++b)
        any |= pressed[b] = (packet.pkButtons >> b) & 1u;
    if (!any)
        return false;
    // Pressed, but with no map, to no action.
    std::uint8_t map[32] = {};
    if (!ask(WTI_CURSORS + packet.pkCursor, CSR_SYSBTNMAP, map))
        return true;
    for (int b = 0; b < 3; ++b) {
        if (!pressed[b])
            continue;
        const std::uint8_t action = map[b];
        // Each test takes the run of codes from click to drag, so a double click counts as well.
        // Two pressed buttons can set two outputs.
        if (action >= SBN_LCLICK && action <= SBN_LDRAG)
            left = true;
        else if (action >= SBN_RCLICK && action <= SBN_RDRAG)
            right = true;
        else if (action >= SBN_MCLICK && action <= SBN_MDRAG)
            middle = true;
    }
    return true;
}

void kyWintabDevice::flushQueue(const MSG& message, bool inclusive)
{
    if (!m_ready)
        return;
    const HCTX context = resolveContext(reinterpret_cast<HCTX>(message.lParam));
    UINT oldest = 0, newest = 0;
    if (!m_queuePacketsEx(context, &oldest, &newest))
        return;
    // The range runs from the oldest packet to the message's own. With oldest 10 and serial 14,
    // inclusive removes 10 to 14; otherwise 10 to 13 go and the message's packet can still be
    // read.
    UINT begin = oldest, end = static_cast<UINT>(message.wParam);
    if (oldest > end) {
        std::printf("flushQueue: old > new (%d)\n", 654);
        std::swap(begin, end);
    }
    if (!inclusive) {
        if (begin == end)
            return;
        --end;
    }
    int count = 0;
    // Copying the packets out is what takes them off the queue; the contents of g_removed are not
    // read.
    m_dataGet(context, begin, end, kQueuePackets, g_removed, &count);
}

void kyWintabDevice::flushAll(HCTX context)
{
    if (!m_ready)
        return;
    const HCTX resolved = resolveContext(context);
    UINT oldest = 0, newest = 0;
    if (!m_queuePacketsEx(resolved, &oldest, &newest))
        return;
    int count = 0;
    m_dataGet(resolved, std::min(oldest, newest), std::max(oldest, newest), kQueuePackets, g_removed, &count);
}

void kyWintabDevice::pressureRange(std::int32_t& minimum, std::int32_t& maximum) const
{
    minimum = m_pressureMin;
    maximum = m_pressureMax;
}

void kyWintabDevice::setContextEnabled(HCTX context, bool enabled)
{
    // The pointer is null after unload(), so a late call does nothing. The handle goes through as
    // given, whereas bringToFront() puts the first context in place of an unknown one.
    if (m_enable)
        m_enable(context, enabled ? TRUE : FALSE);
}

void kyWintabDevice::bringToFront(HCTX context, bool toTop)
{
    if (m_overlap)
        m_overlap(resolveContext(context), toTop ? TRUE : FALSE);
}

bool kyWintabDevice::drainPressedPackets()
{
    bool removed = false;
    MSG message{};
    // Looking before removing leaves the first message without a pressed button, such as the pen's
    // lift, in the queue. A null owner ends the loop, since PeekMessageW would then match any
    // window of the thread. Only messages are removed; the packets remain with the driver.
    while (m_ownerWindow && PeekMessageW(&message, m_ownerWindow, WT_PACKET, WT_PACKET, PM_NOREMOVE)) {
        bool left = false, middle = false, right = false;
        if (!readButtons(message, left, middle, right))
            break;
        PeekMessageW(&message, m_ownerWindow, WT_PACKET, WT_PACKET, PM_REMOVE);
        removed = true;
    }
    return removed;
}
