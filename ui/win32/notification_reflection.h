#pragma once
// Notifications a child control sends its parent are sent back to the
// control itself, offset by kReflectedBase, so each control answers its own
// (an edit box its EN_CHANGE and its colours, say).

#include "platform/w32/core/types.h"

namespace kyUI {

constexpr w32::UINT kReflectedBase = 0x2000;  // WM_USER + 0x1C00
constexpr w32::UINT kReflectedCommand = kReflectedBase + 0x0111;
constexpr w32::UINT kReflectedCtlColorEdit = kReflectedBase + 0x0133;

// Sends a notification to the control it came from; false (and nothing
// sent) for any other message or one without a control.
bool reflectNotification(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, w32::LRESULT* result);

// A reflected notification that its control does not handle: what the
// default procedure answers to the original.
w32::LRESULT defaultReflectionResult(w32::HWND control, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

}  // namespace kyUI
