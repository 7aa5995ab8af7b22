#pragma once
// "Wintab32", the tablet driver's interface, as the Wintab receiver calls
// it: the module loaded by name, nine entry points by name, digitising
// contexts opened for a window, and a queue of packets per context whose
// arrival the driver announces with WT_PACKET (serial in wParam, context in
// lParam). No driver exists here; the product finds none. Tests put a
// scriptable tablet in place (`wintab::fake`): its packets go into the
// context's queue of (by default) 256 and are announced to the window.
#include "platform/w32/core/messages.h"
#include "platform/w32/core/types.h"

#include <cstdint>

namespace wintab {

using HCTX = struct WintabContext*;
using FIX32 = std::uint32_t;  // 16.16 fixed point

using w32::WT_PACKET;

// Information categories and indexes.
constexpr w32::UINT WTI_INTERFACE = 1;
constexpr w32::UINT IFC_NDEVICES = 4;
constexpr w32::UINT WTI_DEFCONTEXT = 3;
constexpr w32::UINT WTI_DEFSYSCTX = 4;
constexpr w32::UINT CTX_OUTEXTX = 22;
constexpr w32::UINT CTX_OUTEXTY = 23;
// Devices and cursors have a category each, from WTI_DEVICES and from
// WTI_CURSORS on, at most this many of either.
constexpr w32::UINT kCategoriesOfAKind = 100;
constexpr w32::UINT WTI_DEVICES = 100;
constexpr w32::UINT DVC_X = 12;
constexpr w32::UINT DVC_Y = 13;
constexpr w32::UINT DVC_NPRESSURE = 15;
constexpr w32::UINT WTI_CURSORS = 200;
constexpr w32::UINT CSR_BUTTONS = 4;
constexpr w32::UINT CSR_SYSBTNMAP = 8;

constexpr w32::UINT CXO_MESSAGES = 0x0004;
constexpr w32::UINT CXO_CSRMESSAGES = 0x0008;

// System button actions in a cursor's button map.
enum : std::uint8_t {
    SBN_NONE = 0,
    SBN_LCLICK,
    SBN_LDBLCLICK,
    SBN_LDRAG,
    SBN_RCLICK,
    SBN_RDBLCLICK,
    SBN_RDRAG,
    SBN_MCLICK,
    SBN_MDBLCLICK,
    SBN_MDRAG
};

struct AXIS {
    std::int32_t axMin;
    std::int32_t axMax;
    w32::UINT axUnits;
    FIX32 axResolution;
};

struct LOGCONTEXTA {
    char lcName[40];
    w32::UINT lcOptions;
    w32::UINT lcStatus;
    w32::UINT lcLocks;
    w32::UINT lcMsgBase;
    w32::UINT lcDevice;
    w32::UINT lcPktRate;
    w32::DWORD lcPktData;
    w32::DWORD lcPktMode;
    w32::DWORD lcMoveMask;
    w32::DWORD lcBtnDnMask;
    w32::DWORD lcBtnUpMask;
    std::int32_t lcInOrgX, lcInOrgY, lcInOrgZ;
    std::int32_t lcInExtX, lcInExtY, lcInExtZ;
    std::int32_t lcOutOrgX, lcOutOrgY, lcOutOrgZ;
    std::int32_t lcOutExtX, lcOutExtY, lcOutExtZ;
    FIX32 lcSensX, lcSensY, lcSensZ;
    w32::BOOL lcSysMode;
    int lcSysOrgX, lcSysOrgY;
    int lcSysExtX, lcSysExtY;
    FIX32 lcSysSensX, lcSysSensY;
};

// The packet of the data mask 0x17E0: cursor, buttons, x, y, z, normal
// pressure, orientation; 36 bytes.
struct PACKET {
    w32::UINT pkCursor;
    w32::DWORD pkButtons;
    std::int32_t pkX;
    std::int32_t pkY;
    std::int32_t pkZ;
    w32::UINT pkNormalPressure;
    std::int32_t pkAzimuth;
    std::int32_t pkAltitude;
    std::int32_t pkTwist;
};
static_assert(sizeof(PACKET) == 36, "the driver's packet layout");

using WTInfoAFunction = w32::UINT (*)(w32::UINT category, w32::UINT index, void* output);
using WTOpenAFunction = HCTX (*)(w32::HWND window, LOGCONTEXTA* context, w32::BOOL enable);
using WTCloseFunction = w32::BOOL (*)(HCTX context);
using WTQueueSizeSetFunction = w32::BOOL (*)(HCTX context, int size);
using WTDataPeekFunction = int (*)(HCTX context, w32::UINT begin, w32::UINT end, int max, void* packets, int* count);
using WTDataGetFunction = int (*)(HCTX context, w32::UINT begin, w32::UINT end, int max, void* packets, int* count);
using WTQueuePacketsExFunction = w32::BOOL (*)(HCTX context, w32::UINT* oldest, w32::UINT* newest);
using WTOverlapFunction = w32::BOOL (*)(HCTX context, w32::BOOL toTop);
using WTEnableFunction = w32::BOOL (*)(HCTX context, w32::BOOL enable);

w32::HMODULE loadLibrary(const char* name);
void* procAddress(w32::HMODULE module, const char* name);
bool freeLibrary(w32::HMODULE module);

namespace fake {

struct Tablet {
    bool present = true;
    const char* missing = nullptr;  // an entry point the module lacks
    bool answers = true;            // WTInfoA(0, 0) says Wintab is there
    int devices = 1;
    // The default system context's screen area and the default digitising
    // context's output extent.
    int sysOrgX = 0, sysOrgY = 0, sysExtX = 1920, sysExtY = 1080;
    std::int32_t defaultOutExtX = 20000, defaultOutExtY = 12000;
    AXIS x{0, 44704, 2, 0x00C80000};  // 200 lines per unit
    AXIS y{0, 27940, 2, 0x00C80000};
    AXIS pressure{0, 1023, 0, 0};
    // Per cursor: the button count and the system button map.
    int buttons = 3;
    std::uint8_t buttonMap[32] = {SBN_LCLICK, SBN_RCLICK, SBN_MCLICK};
    int failingOpens = 0;  // the next that many WTOpenA answer null
};

// Puts the scripted tablet in place; null takes it away.
void install(const Tablet* tablet);
// What the last successful WTOpenA was given, and how often it was tried.
const LOGCONTEXTA& lastOpened();
int openAttempts();
int openContexts();
bool isEnabled(HCTX context);
bool isOnTop(HCTX context);
// Queues a packet for the context and posts WT_PACKET to its window; the
// serial it got.
w32::UINT queuePacket(HCTX context, const PACKET& packet);
// Packets still in the context's queue.
int queued(HCTX context);

}  // namespace fake

}  // namespace wintab
