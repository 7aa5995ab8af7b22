#pragma once
// What the pen input paths ask of the application shell: the "Pen Pressure
// Multiplier" preference, the pointer functions the shell loads at start-up
// (absent before Windows 8) and the display scale it measured. The shell
// installs its answers; until then there is no pointer function, the
// multiplier is 1 and the scale 1.
#include "platform/w32/input/pointer.h"

struct ZnPenInputServices {
    float (*pressureMultiplier)() = nullptr;
    w32::BOOL (*getPointerType)(w32::UINT32 pointerId, w32::POINTER_INPUT_TYPE* type) = nullptr;
    w32::BOOL (*getPointerPenInfo)(w32::UINT32 pointerId, w32::POINTER_PEN_INFO* info) = nullptr;
    w32::BOOL (*getPointerTouchInfo)(w32::UINT32 pointerId, w32::POINTER_TOUCH_INFO* info) = nullptr;
    w32::BOOL (*getPointerFramePenInfoHistory)(w32::UINT32 pointerId, w32::UINT32* entries, w32::UINT32* pointers,
                                               w32::POINTER_PEN_INFO* info) = nullptr;
    w32::BOOL (*skipPointerFrameMessages)(w32::UINT32 pointerId) = nullptr;
    float (*dpiScaleX)() = nullptr;
    float (*dpiScaleY)() = nullptr;
};

const ZnPenInputServices& penInputServices();
void installPenInputServices(const ZnPenInputServices& services);

// The calls through the installed services; each fails (false) when its
// function is missing.
float penPressureMultiplier();
bool penPointerType(w32::UINT32 pointerId, w32::POINTER_INPUT_TYPE* type);
bool penPointerPenInfo(w32::UINT32 pointerId, w32::POINTER_PEN_INFO* info);
bool penPointerTouchInfo(w32::UINT32 pointerId, w32::POINTER_TOUCH_INFO* info);
bool penPointerFrameHistory(w32::UINT32 pointerId, w32::UINT32* entries, w32::UINT32* pointers,
                            w32::POINTER_PEN_INFO* info);
void penPointerSkipFrame(w32::UINT32 pointerId);
float penDpiScaleX();
float penDpiScaleY();
