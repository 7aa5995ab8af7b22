/*
 * Turns a toolkit cursor into a Win32 cursor handle and swaps it with the one on screen.
 * WinCursor::load asks its WinCursorHandle for the handle, which comes from the system set, a
 * ".cur" file or program resource, or a bitmap converted through GDI+. The holder tracks whether
 * it must destroy that handle, while WinCursor keeps a plain copy of it together with the cursor
 * it replaced. So load has to succeed before activate has any effect, and restore ends that use.
 */
#include "ui/win32/win_cursor.h"

#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/files/file.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/data_resources.h"
#include "ui/cursor.h"
#include "ui/image.h"

#include <cctype>
#include <memory>
#include <string>

namespace kyUI {

namespace {

// The system cursors behind the standard kinds 0 to 5.
w32::LPCWSTR standardCursorId(int kind)
{
    // The position in the table is the kind number, so the order must not change: 1 is the cross
    // and 2 the text beam.
    static const w32::LPCWSTR ids[] = {w32::IDC_ARROW, w32::IDC_CROSS,  w32::IDC_IBEAM,
                                       w32::IDC_HAND,  w32::IDC_SIZEWE, w32::IDC_SIZENS};
    return kind >= 0 && kind < 6 ? ids[kind] : nullptr;
}

// The last dot counts only if it comes after the last slash, so "a.cur/file" has no extension.
// Only forward slashes are treated as separators.
bool hasCursorExtension(const std::u16string& path)
{
    const size_t dot = path.rfind(u'.');
    const size_t slash = path.rfind(u'/');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && slash > dot))
        return false;
    std::string extension;
    // Units outside ASCII become '?', which can never match "cur" and keeps the argument of
    // tolower within its valid range.
    for (char16_t c : path.substr(dot + 1))
        extension += c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
    return extension == "cur";
}

}  // namespace

WinCursorHandle::WinCursorHandle() { gdiplusAcquire(); }

// The cursor is let go before the GDI+ session that the constructor acquired.
WinCursorHandle::~WinCursorHandle()
{
    release();
    gdiplusRelease();
}

void WinCursorHandle::release()
{
    // Handles from LoadCursorW are shared and must not be destroyed. Only the ones built in
    // loadPicture set m_owned.
    if (m_owned && m_handle)
        w32::DestroyCursor(m_handle);
    m_handle = nullptr;
    m_owned = false;
}

w32::HCURSOR WinCursorHandle::load(Cursor* cursor)
{
    const int kind = cursor->kind();
    if (kind != Cursor::FileKind && kind != Cursor::ImageKind) {
        release();
        m_handle = w32::LoadCursorW(nullptr, standardCursorId(kind));
        return m_handle;
    }
    const std::u16string path = cursor->resourceName().c_str();
    if (kind == Cursor::FileKind && hasCursorExtension(path)) {
        release();
        // A name that is no file is one of the program's cursor resources.
        m_handle = kyOS::fileExists(path.c_str()) ? w32::LoadCursorFromFileW(path.c_str())
                                                  : w32::LoadCursorW(w32::GetModuleHandleW(nullptr), path.c_str());
        return m_handle;
    }
    return loadPicture(cursor);
}

w32::HCURSOR WinCursorHandle::loadPicture(Cursor* cursor)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    if (cursor->kind() == Cursor::FileKind) {
        // The name is tried as a resource first and as a file second. A bitmap object can exist
        // and still have failed to decode, so its status is checked as well.
        const char16_t* path = cursor->resourceName().c_str();
        bitmap.reset(gdiplusImageFromResource(path, nullptr, w32::GetModuleHandleW(nullptr)));
        if (!bitmap)
            bitmap.reset(Gdiplus::Bitmap::FromFile(path, 0));
        if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok)
            bitmap.reset();
    } else if (cursor->image() && cursor->image()->image()) {
        bitmap.reset(ilImageToGdiplusBitmap(cursor->image()->image(), true));
    }
    // Returns before release(), so an unreadable picture leaves the holder's earlier handle in
    // place.
    if (!bitmap)
        return nullptr;

    Size size;
    size.set(bitmap->GetWidth(), bitmap->GetHeight());
    cursor->setSize(size);
    release();
    // GetHICON makes a temporary icon without the wanted hot spot. It is taken apart, marked as a
    // cursor, given the hot spot and built anew; a hot spot of (2.9, 6.5) becomes (2, 6).
    w32::HICON icon = nullptr;
    if (bitmap->GetHICON(&icon) != Gdiplus::Ok || !icon)
        return nullptr;
    w32::ICONINFO info{};
    if (w32::GetIconInfo(icon, &info)) {
        // The hot spot counts from the top-left pixel, truncated.
        info.fIcon = w32::FALSE;
        info.xHotspot = static_cast<w32::DWORD>(static_cast<int>(cursor->hotSpot().x));
        info.yHotspot = static_cast<w32::DWORD>(static_cast<int>(cursor->hotSpot().y));
        // CreateIconIndirect copies the bitmaps, so both of them and the temporary icon are
        // deleted afterwards, whether or not it succeeded.
        m_handle = w32::CreateIconIndirect(&info);
        m_owned = m_handle != nullptr;
        if (info.hbmColor)
            w32::DeleteObject(info.hbmColor);
        if (info.hbmMask)
            w32::DeleteObject(info.hbmMask);
    }
    w32::DestroyIcon(icon);
    return m_handle;
}

WinCursor::~WinCursor() { delete m_holder; }

bool WinCursor::load()
{
    // Fails without a toolkit cursor. The holder, and with it the GDI+ session, is made only on
    // the first load.
    if (!m_cursor)
        return false;
    if (!m_holder)
        m_holder = new WinCursorHandle;
    m_handle = m_holder->load(m_cursor);
    return m_handle != nullptr;
}

void WinCursor::activate()
{
    if (!m_handle)
        return;
    const w32::HCURSOR previous = w32::SetCursor(m_handle);
    // When this cursor is already showing, SetCursor returns its own handle. Skipping that case
    // keeps the cursor noted earlier, so activating twice still restores the right one.
    if (previous != m_handle)
        m_previous = previous;
}

void WinCursor::restore()
{
    // Nothing happens when no other cursor was replaced, and the handle is then kept as well.
    if (!m_previous)
        return;
    w32::SetCursor(m_previous);
    m_previous = nullptr;
    // Makes activate do nothing until load has run again. The holder still has the real handle and
    // destroys it later if it owns it.
    m_handle = nullptr;
}

}  // namespace kyUI
