/*
 * Simulates a tablet driver in process: one shared state holds the scripted tablet and the open
 * contexts, and both the exported entry points and the test controls in `fake` work on it. A test
 * installs a tablet; the receiver then loads the module, looks up entry points by name and opens a
 * context. A packet queued for an open context gets a serial, enters that context's queue and is
 * announced by a posted message, whose serial the receiver uses to peek at or take it. With no
 * tablet installed, loading answers null.
 */
#include "platform/tablet/wintab32.h"

#include "platform/tablet/library_exports.h"

#include "platform/w32/w32.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct wintab::WintabContext {
    w32::HWND window = nullptr;
    LOGCONTEXTA context{};
    bool enabled = false;
    bool onTop = false;
    // The most packets kept; queuePacket drops the oldest beyond it.
    std::size_t queueSize = 8;
    std::deque<std::pair<w32::UINT, PACKET>> queue;  // serial, packet
};

namespace wintab {

namespace {

struct Driver {
    bool installed = false;
    fake::Tablet tablet;
    int loads = 0;
    int attempts = 0;
    LOGCONTEXTA lastOpened{};
    // Shared by all contexts and starting at 1, which leaves 0 as queuePacket's answer for an
    // unknown context.
    w32::UINT nextSerial = 1;
    // Handles are the raw addresses of these objects; owning each through a pointer keeps its
    // handle valid when the vector grows.
    std::vector<std::unique_ptr<WintabContext>> contexts;
};

Driver& driver()
{
    // Never deleted, so no destructor runs at exit and late callers still find the state.
    static Driver* state = new Driver;
    return *state;
}

// The state's address serves as a unique non-null token; it is only compared, never read through.
w32::HMODULE theModule() { return reinterpret_cast<w32::HMODULE>(&driver()); }

// Compares addresses without dereferencing the handle, so a null or already closed one yields
// null.
WintabContext* find(HCTX context)
{
    for (const auto& c : driver().contexts)
        if (c.get() == context)
            return c.get();
    return nullptr;
}

// T fixes how many bytes are written, which is why `info` casts its counts: a device count fills 4
// bytes, a button count 1. A null output only asks for the size.
template <class T>
w32::UINT answer(void* output, const T& value)
{
    if (output)
        std::memcpy(output, &value, sizeof value);
    return sizeof value;
}

LOGCONTEXTA defaultSystemContext()
{
    const fake::Tablet& t = driver().tablet;
    LOGCONTEXTA c{};
    std::strcpy(c.lcName, "System");
    c.lcOptions = 0x0001;  // CXO_SYSTEM
    c.lcPktData = 0x0FFF;
    c.lcBtnDnMask = c.lcBtnUpMask = 0xFFFFFFFFu;
    // With the default tablet, 44704 x 27940 tablet units map onto 1920 x 1080 pixels.
    c.lcInExtX = t.x.axMax;
    c.lcInExtY = t.y.axMax;
    c.lcOutExtX = t.sysExtX;
    c.lcOutExtY = t.sysExtY;
    c.lcSysMode = 0;
    c.lcSysOrgX = t.sysOrgX;
    c.lcSysOrgY = t.sysOrgY;
    c.lcSysExtX = t.sysExtX;
    c.lcSysExtY = t.sysExtY;
    return c;
}

w32::UINT info(w32::UINT category, w32::UINT index, void* output)
{
    const fake::Tablet& t = driver().tablet;
    if (!t.answers)
        return 0;
    if (category == 0)
        return sizeof(LOGCONTEXTA);
    if (category == WTI_INTERFACE && index == IFC_NDEVICES)
        return answer(output, w32::UINT(t.devices));
    if (category == WTI_DEFSYSCTX && index == 0)
        return answer(output, defaultSystemContext());
    if (category == WTI_DEFCONTEXT && index == CTX_OUTEXTX)
        return answer(output, t.defaultOutExtX);
    if (category == WTI_DEFCONTEXT && index == CTX_OUTEXTY)
        return answer(output, t.defaultOutExtY);
    if (category == WTI_DEVICES && index == DVC_X)
        return answer(output, t.x);
    if (category == WTI_DEVICES && index == DVC_Y)
        return answer(output, t.y);
    if (category == WTI_DEVICES && index == DVC_NPRESSURE)
        return answer(output, t.pressure);
    // Categories 200 to 299 count as cursors and all give the one scripted tablet's answers; 300
    // falls through to 0.
    const bool cursor = category >= WTI_CURSORS && category < WTI_CURSORS + kCategoriesOfAKind;
    if (cursor && index == CSR_BUTTONS)
        return answer(output, std::uint8_t(t.buttons));
    if (cursor && index == CSR_SYSBTNMAP) {
        if (output)
            std::memcpy(output, t.buttonMap, sizeof t.buttonMap);
        return sizeof t.buttonMap;
    }
    return 0;
}

HCTX open(w32::HWND window, LOGCONTEXTA* context, w32::BOOL enable)
{
    // Counted before any refusal, so openAttempts includes failed tries while lastOpened keeps the
    // last success.
    ++driver().attempts;
    if (!context || driver().tablet.failingOpens > 0) {
        // Counts down per refused call: with failingOpens at 2, two opens answer null and the
        // third can succeed.
        if (driver().tablet.failingOpens > 0)
            --driver().tablet.failingOpens;
        return nullptr;
    }
    auto c = std::make_unique<WintabContext>();
    c->window = window;
    c->context = *context;
    c->enabled = enable != 0;
    driver().lastOpened = *context;
    driver().contexts.push_back(std::move(c));
    return driver().contexts.back().get();
}

w32::BOOL close(HCTX context)
{
    auto& all = driver().contexts;
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == context; });
    if (it == all.end())
        return w32::FALSE;
    all.erase(it);
    return w32::TRUE;
}

w32::BOOL queueSizeSet(HCTX context, int size)
{
    WintabContext* c = find(context);
    if (!c || size <= 0)
        return w32::FALSE;
    // A smaller size does not trim at once; surplus packets stay until the next queuePacket.
    c->queueSize = std::size_t(size);
    return w32::TRUE;
}

// Packets begin..end (serials, inclusive), at most max.
int take(HCTX context, w32::UINT begin, w32::UINT end, int max, void* packets, int* count, bool remove)
{
    WintabContext* c = find(context);
    int n = 0;
    if (c) {
        auto* out = static_cast<PACKET*>(packets);
        auto first = std::find_if(c->queue.begin(), c->queue.end(), [&](const auto& q) { return q.first == begin; });
        auto last = std::find_if(c->queue.begin(), c->queue.end(), [&](const auto& q) { return q.first == end; });
        // Both serials must still be queued and in order, otherwise nothing is copied. If ten
        // packets 1 to 10 went into a queue of 8, it holds 3 to 10, and asking for 1 to 10 gives
        // 0.
        if (first != c->queue.end() && last != c->queue.end() && first <= last) {
            for (auto it = first; it <= last && n < max; ++it)
                out[n++] = it->second;
            // Erases just what was copied: serials 3 to 10 with max 4 hand out 3 to 6 and leave 7
            // to 10.
            if (remove)
                c->queue.erase(first, first + n);
        }
    }
    if (count)
        *count = n;
    return n;
}

int peek(HCTX context, w32::UINT begin, w32::UINT end, int max, void* packets, int* count)
{
    return take(context, begin, end, max, packets, count, false);
}

int get(HCTX context, w32::UINT begin, w32::UINT end, int max, void* packets, int* count)
{
    return take(context, begin, end, max, packets, count, true);
}

w32::BOOL queuePacketsEx(HCTX context, w32::UINT* oldest, w32::UINT* newest)
{
    WintabContext* c = find(context);
    if (!c || c->queue.empty())
        return w32::FALSE;
    *oldest = c->queue.front().first;
    *newest = c->queue.back().first;
    return w32::TRUE;
}

w32::BOOL overlap(HCTX context, w32::BOOL toTop)
{
    WintabContext* c = find(context);
    if (!c)
        return w32::FALSE;
    c->onTop = toTop != 0;
    return w32::TRUE;
}

w32::BOOL enableContext(HCTX context, w32::BOOL enable)
{
    WintabContext* c = find(context);
    if (!c)
        return w32::FALSE;
    c->enabled = enable != 0;
    return w32::TRUE;
}

// The casts drop the signatures, so each function must match its WT...Function type in the header
// by hand.
const tablet::LibraryExport kExports[] = {
    {"WTInfoA", reinterpret_cast<void*>(info)},
    {"WTOpenA", reinterpret_cast<void*>(open)},
    {"WTQueueSizeSet", reinterpret_cast<void*>(queueSizeSet)},
    {"WTClose", reinterpret_cast<void*>(close)},
    {"WTDataPeek", reinterpret_cast<void*>(peek)},
    {"WTDataGet", reinterpret_cast<void*>(get)},
    {"WTQueuePacketsEx", reinterpret_cast<void*>(queuePacketsEx)},
    {"WTOverlap", reinterpret_cast<void*>(overlap)},
    {"WTEnable", reinterpret_cast<void*>(enableContext)},
};

}  // namespace

w32::HMODULE loadLibrary(const char* name)
{
    if (!driver().installed || !driver().tablet.present || !name ||
        !(tablet::sameLibraryName(name, "Wintab32") || tablet::sameLibraryName(name, "Wintab32.dll")))
        return nullptr;
    ++driver().loads;
    return theModule();
}

void* procAddress(w32::HMODULE module, const char* name)
{
    if (module != theModule() || !name)
        return nullptr;
    return tablet::findExport(kExports, name, driver().tablet.missing);
}

bool freeLibrary(w32::HMODULE module)
{
    // Each successful load allows one release; after two loads, a third release answers false.
    if (module != theModule() || driver().loads == 0)
        return false;
    --driver().loads;
    return true;
}

namespace fake {

void install(const Tablet* tablet)
{
    driver().installed = tablet != nullptr;
    // The tablet is copied but `missing` remains a pointer, so its string must outlive the
    // installation.
    driver().tablet = tablet ? *tablet : Tablet();
    driver().attempts = 0;
    // Replacing one tablet by another keeps open contexts; removal drops them, and their handles
    // become unknown.
    if (!tablet)
        driver().contexts.clear();
}

const LOGCONTEXTA& lastOpened() { return driver().lastOpened; }
int openAttempts() { return driver().attempts; }
int openContexts() { return static_cast<int>(driver().contexts.size()); }
bool isEnabled(HCTX context) { return find(context) && find(context)->enabled; }
bool isOnTop(HCTX context) { return find(context) && find(context)->onTop; }

w32::UINT queuePacket(HCTX context, const PACKET& packet)
{
    WintabContext* c = find(context);
    if (!c)
        return 0;
    const w32::UINT serial = driver().nextSerial++;
    c->queue.emplace_back(serial, packet);
    // A loop, since queueSizeSet may have lowered the limit by more than one.
    while (c->queue.size() > c->queueSize)
        c->queue.pop_front();
    // Posted after queueing, so the packet is there when the message is handled, unless newer ones
    // have pushed it out.
    w32::PostMessageW(c->window, WT_PACKET, serial, reinterpret_cast<w32::LPARAM>(context));
    return serial;
}

int queued(HCTX context) { return find(context) ? static_cast<int>(find(context)->queue.size()) : 0; }

}  // namespace fake

}  // namespace wintab
