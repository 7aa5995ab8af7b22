#pragma once
// Files dropped on a window: a window that accepts them gets WM_DROPFILES
// with a drop handle in wParam; the handle lists the paths and is freed with
// DragFinish.

#include "platform/w32/core/types.h"

#include <string>
#include <vector>

namespace w32 {

constexpr UINT WM_DROPFILES = 0x0233;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;

struct HDROP__;
using HDROP = HDROP__*;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// Index 0xFFFFFFFF: the number of files. Otherwise the path's length in
// units (without the NUL) when buffer is null, else the path cut at
// size - 1 units with a NUL and the units copied; 0 for a bad index.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// The drop point in the window's client coordinates.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace detail {
// Whether the window takes drops (WS_EX_ACCEPTFILES).
bool acceptsFiles(HWND hwnd);
// Posts WM_DROPFILES with a new handle for the UTF-8 paths to a window
// that accepts files; false (nothing posted) otherwise. For back ends and
// tests.
bool dropFiles(HWND hwnd, const std::vector<std::string>& paths, POINT client);
}  // namespace detail

}  // namespace w32
