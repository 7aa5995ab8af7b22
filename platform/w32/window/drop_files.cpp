/*
 * Hands dropped files to a window as a heap record whose address serves as the drop handle.
 * dropFiles fills the record and posts it in the wParam of WM_DROPFILES; the receiver reads it
 * through DragQueryFileW and DragQueryPoint and ends with DragFinish, which deletes it, so the
 * handle must not be used after that. Whether a window takes drops is kept in its extended style
 * alone, as the WS_EX_ACCEPTFILES bit.
 */
#include "platform/w32/window/drop_files.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/windows.h"

#include "foundation/strings/istring.h"

#include <algorithm>
#include <cstring>

namespace w32 {

namespace {

// What a drop handle points at: the paths in UTF-16, of any length.
struct DropRecord {
    std::vector<std::u16string> paths;
    POINT point{};
};

DropRecord* recordOf(HDROP drop) { return reinterpret_cast<DropRecord*>(drop); }

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(
        hwnd, GWL_EXSTYLE,
        accept ? (exStyle | static_cast<LONG>(WS_EX_ACCEPTFILES)) : (exStyle & ~static_cast<LONG>(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size)
{
    DropRecord* record = recordOf(drop);
    if (!record)
        return 0;
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(record->paths.size());
    if (index >= record->paths.size())
        return 0;
    const std::u16string& path = record->paths[index];
    if (!buffer)
        return static_cast<UINT>(path.size());
    if (size == 0)
        return 0;
    // One unit is kept for the NUL: a path of 10 units copies 5 and returns 5 when size is 6, and
    // is whole from size 11 on.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied * sizeof(char16_t));
    buffer[copied] = 0;
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    if (!drop || !point)
        return FALSE;
    *point = recordOf(drop)->point;
    return TRUE;
}

void DragFinish(HDROP drop) { delete recordOf(drop); }

bool detail::acceptsFiles(HWND hwnd)
{
    return IsWindow(hwnd) && (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) != 0;
}

bool detail::dropFiles(HWND hwnd, const std::vector<std::string>& paths, POINT client)
{
    if (!acceptsFiles(hwnd))
        return false;
    auto* record = new DropRecord;
    record->point = client;
    for (const std::string& path : paths) {
        const kyString::IString wide(path.c_str(), kyString::UTF8Encoding);
        record->paths.emplace_back(wide.c_str(), wide.length());
    }
    // Once posted, the record belongs to whoever handles the message. If posting fails nobody else
    // holds it, so it is deleted here.
    if (!PostMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(record), 0)) {
        delete record;
        return false;
    }
    return true;
}

}  // namespace w32
