/*
 * Turns the labelled items met on a window walk into tools of one shared tooltip control. visit()
 * hands each item to addTool(), which makes the control when it is first needed, and toolRect()
 * places the tool from the walk's current path. The path must therefore lead to the item at the
 * time of the call.
 */
#include "ui/win32/layout_item_tips.h"

#include "foundation/strings/istring.h"
#include "platform/w32/w32.h"
#include "ui/layout_item.h"
#include "ui/win32/win_coordinates.h"
#include "ui/win32/win_window.h"
#include "ui/window.h"

#include <cstddef>

namespace kyUI {

namespace {
constexpr int kMaxTipWidth = 200;
}  // namespace

LayoutItemTipVisitContext::LayoutItemTipVisitContext(WinWindow* window)
    : IWindowCustomVisitContext(window->owner(), "com.vrnt.qmp.tooltip"), m_window(window)
{}

void LayoutItemTipVisitContext::visit(WindowLayoutItem* item) { addTool(item); }

w32::RECT LayoutItemTipVisitContext::toolRect(WindowLayoutItem* item) const
{
    Point origin;
    pathOffsetFromStart(path, origin);
    double width = 0, height = 0;
    item->getSize(width, height);
    return toClientRect(m_window->hwnd(), Rectangle(origin.x, origin.y, width, height));
}

bool LayoutItemTipVisitContext::addTool(WindowLayoutItem* item)
{
    if (item->label().empty())
        return false;
    if (!m_tooltip) {
        m_tooltip =
            w32::CreateWindowExW(0, u"tooltips_class32", u"", w32::WS_POPUP | w32::TTS_NOPREFIX | w32::TTS_ALWAYSTIP,
                                 w32::CW_USEDEFAULT, w32::CW_USEDEFAULT, w32::CW_USEDEFAULT, w32::CW_USEDEFAULT,
                                 nullptr, nullptr, w32::GetModuleHandleW(nullptr), nullptr);
        // The handle stays null after a failure, so the next labelled item tries again.
        if (!m_tooltip)
            return false;
        // Setting a maximum width also lets the control break long text into several lines.
        w32::SendMessageW(m_tooltip, w32::TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    }
    kyString::IString text(item->label().c_str(), kyString::UTF8Encoding);
    w32::TOOLINFOW info{};
    // Everything up to the reserved pointer, which the tool does not use.
    info.cbSize = static_cast<w32::UINT>(offsetof(w32::TOOLINFOW, lpReserved));
    // The control subclasses the window to see its mouse messages, so nobody has to relay them.
    info.uFlags = w32::TTF_SUBCLASS;
    info.hwnd = m_window->hwnd();
    // The window and this number together identify a tool, so each item needs its own number.
    info.uId = m_nextToolId++;
    info.rect = toolRect(item);
    info.lpszText = const_cast<char16_t*>(text.c_str());
    return w32::SendMessageW(m_tooltip, w32::TTM_ADDTOOLW, 0, reinterpret_cast<w32::LPARAM>(&info)) != 0;
}

}  // namespace kyUI
