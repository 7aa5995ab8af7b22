#pragma once
// Pen and touch pointer frames behind WM_POINTER* messages. Each injected
// frame is kept per pointer; the frame of the pointer message last removed
// from a queue is the one the Get functions report.

#include "platform/w32/core/types.h"

#include <vector>

namespace w32 {

using POINTER_INPUT_TYPE = DWORD;
constexpr POINTER_INPUT_TYPE PT_POINTER = 1;
constexpr POINTER_INPUT_TYPE PT_TOUCH = 2;
constexpr POINTER_INPUT_TYPE PT_PEN = 3;
constexpr POINTER_INPUT_TYPE PT_MOUSE = 4;
constexpr POINTER_INPUT_TYPE PT_TOUCHPAD = 5;

using POINTER_FLAGS = UINT32;
constexpr POINTER_FLAGS POINTER_FLAG_NONE = 0x00000000;
constexpr POINTER_FLAGS POINTER_FLAG_NEW = 0x00000001;
constexpr POINTER_FLAGS POINTER_FLAG_INRANGE = 0x00000002;
constexpr POINTER_FLAGS POINTER_FLAG_INCONTACT = 0x00000004;
constexpr POINTER_FLAGS POINTER_FLAG_FIRSTBUTTON = 0x00000010;
constexpr POINTER_FLAGS POINTER_FLAG_SECONDBUTTON = 0x00000020;
constexpr POINTER_FLAGS POINTER_FLAG_PRIMARY = 0x00002000;
constexpr POINTER_FLAGS POINTER_FLAG_CONFIDENCE = 0x00004000;
constexpr POINTER_FLAGS POINTER_FLAG_CANCELED = 0x00008000;
constexpr POINTER_FLAGS POINTER_FLAG_DOWN = 0x00010000;
constexpr POINTER_FLAGS POINTER_FLAG_UPDATE = 0x00020000;
constexpr POINTER_FLAGS POINTER_FLAG_UP = 0x00040000;

constexpr UINT32 PEN_FLAG_BARREL = 0x00000001;
constexpr UINT32 PEN_FLAG_INVERTED = 0x00000002;
constexpr UINT32 PEN_FLAG_ERASER = 0x00000004;
constexpr UINT32 PEN_MASK_PRESSURE = 0x00000001;
constexpr UINT32 PEN_MASK_ROTATION = 0x00000002;
constexpr UINT32 PEN_MASK_TILT_X = 0x00000004;
constexpr UINT32 PEN_MASK_TILT_Y = 0x00000008;
constexpr UINT32 TOUCH_MASK_CONTACTAREA = 0x00000001;
constexpr UINT32 TOUCH_MASK_ORIENTATION = 0x00000002;
constexpr UINT32 TOUCH_MASK_PRESSURE = 0x00000004;

struct POINTER_INFO {
    POINTER_INPUT_TYPE pointerType;
    UINT32 pointerId;
    UINT32 frameId;
    POINTER_FLAGS pointerFlags;
    HANDLE sourceDevice;
    HWND hwndTarget;
    POINT ptPixelLocation;
    POINT ptHimetricLocation;
    POINT ptPixelLocationRaw;
    POINT ptHimetricLocationRaw;
    DWORD dwTime;
    UINT32 historyCount;
    INT32 InputData;
    DWORD dwKeyStates;
    std::uint64_t PerformanceCount;
    int ButtonChangeType;
};

struct POINTER_PEN_INFO {
    POINTER_INFO pointerInfo;
    UINT32 penFlags;
    UINT32 penMask;
    UINT32 pressure;
    UINT32 rotation;
    INT32 tiltX;
    INT32 tiltY;
};

struct POINTER_TOUCH_INFO {
    POINTER_INFO pointerInfo;
    UINT32 touchFlags;
    UINT32 touchMask;
    RECT rcContact;
    RECT rcContactRaw;
    UINT32 orientation;
    UINT32 pressure;
};

BOOL GetPointerType(UINT32 pointerId, POINTER_INPUT_TYPE* type);
BOOL GetPointerInfo(UINT32 pointerId, POINTER_INFO* info);
BOOL GetPointerPenInfo(UINT32 pointerId, POINTER_PEN_INFO* info);
BOOL GetPointerTouchInfo(UINT32 pointerId, POINTER_TOUCH_INFO* info);
// The current frame first, then the older frames it was coalesced from.
// With info null, or too few entries, *entriesCount tells how many exist.
BOOL GetPointerFramePenInfoHistory(UINT32 pointerId, UINT32* entriesCount, UINT32* pointerCount,
                                   POINTER_PEN_INFO* info);
// Drops the queued messages of the frame that made the last retrieved one.
BOOL SkipPointerFrameMessages(UINT32 pointerId);

// One pen frame as the device gives it: pointerInfo's type, id, flags and
// pixel location must be set; history holds older coalesced frames, newest
// first. The frame id is assigned here.
void injectPenFrame(const POINTER_PEN_INFO& frame, const std::vector<POINTER_PEN_INFO>& history = {});
void injectTouchFrame(const POINTER_TOUCH_INFO& frame);

}  // namespace w32
