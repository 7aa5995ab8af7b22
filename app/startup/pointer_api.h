#pragma once
// The pointer and window-manager functions, loaded by name once at start-up
// where the system version offers them. Each call-through answers 0 (false),
// or E_FAIL for the window-manager one, while its function is not loaded.
// Also the factor by which the window manager scales the program's windows.
#include "platform/w32/core/process.h"
#include "platform/w32/core/types.h"
#include "platform/w32/input/pointer.h"

// Pointer functions from Windows 8 on, the window-manager one from Vista.
void loadPointerApi();
// Clears the entry points first, then frees the libraries.
void unloadPointerApi();

w32::BOOL pointerGetType(w32::UINT32 pointerId, w32::POINTER_INPUT_TYPE* type);
w32::BOOL pointerGetTouchInfo(w32::UINT32 pointerId, w32::POINTER_TOUCH_INFO* info);
w32::BOOL pointerGetPenInfo(w32::UINT32 pointerId, w32::POINTER_PEN_INFO* info);
w32::BOOL pointerGetFramePenInfoHistory(w32::UINT32 pointerId, w32::UINT32* entriesCount, w32::UINT32* pointerCount,
                                        w32::POINTER_PEN_INFO* info);
w32::BOOL pointerSkipFrameMessages(w32::UINT32 pointerId);
w32::HRESULT dwmGetWindowAttribute(w32::HWND hwnd, w32::DWORD attribute, void* value, w32::DWORD size);

// Measures the scale from the window's frame bounds against its window
// rectangle; before Vista nothing is measured. False when either rectangle
// is empty.
bool computeDpiScale(w32::HWND window);
// The measured factor, or 1.0 while none was measured.
float dpiScaleX();
float dpiScaleY();
