#include "ui/win32/win_edit_box.h"

#include "platform/w32/controls/edit.h"
#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"
#include "ui/win32/notification_reflection.h"
#include "ui/win32/win_coordinates.h"
#include "ui/window.h"

#include <algorithm>
#include <map>

namespace kyUI {

namespace {

constexpr w32::DWORD kEditStyle = 0x50010080;  // child, visible, tab stop, automatic horizontal scroll
constexpr int kTextCapacity = 256;             // 255 characters and the terminator
constexpr w32::UINT kGlobalClass = 0x4000;     // CS_GLOBALCLASS: the superclass is the program's own

w32::WNDPROC& editProcedure()
{
    static w32::WNDPROC procedure = nullptr;
    return procedure;
}

// Which object a control belongs to: the "Edit" procedure keeps its own
// data, so the window's user data is left to it.
std::map<w32::HWND, WinEditBox*>& editBoxes()
{
    static std::map<w32::HWND, WinEditBox*> map;
    return map;
}

std::uint32_t blendOver(std::uint32_t under, const Color* color)
{
    int c[4];
    color->getComponents(c);
    const int alpha = c[3];
    const int red = (static_cast<int>((under >> 16) & 0xFF) * (255 - alpha) + c[0] * alpha + 127) / 255;
    const int green = (static_cast<int>((under >> 8) & 0xFF) * (255 - alpha) + c[1] * alpha + 127) / 255;
    const int blue = (static_cast<int>(under & 0xFF) * (255 - alpha) + c[2] * alpha + 127) / 255;
    return 0xFF000000u | static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue);
}

int alphaOf(const Color* color)
{
    int c[4];
    color->getComponents(c);
    return c[3];
}

}  // namespace

const char16_t* WinEditBox::className()
{
    static const char16_t* const name = [] {
        static const char16_t kName[] = u"kyUI.EDIT";
        w32::WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        w32::GetClassInfoExW(nullptr, u"Edit", &wc);
        editProcedure() = wc.lpfnWndProc;
        wc.style &= ~kGlobalClass;
        wc.lpfnWndProc = &WinEditBox::procedure;
        wc.hInstance = w32::GetModuleHandleW(nullptr);
        wc.lpszClassName = kName;
        w32::RegisterClassExW(&wc);
        return kName;
    }();
    return name;
}

WinEditBox::WinEditBox(EditBox* editBox) : m_editBox(editBox) {}

WinEditBox::~WinEditBox()
{
    if (isLive()) {
        // Destroyed from the toolkit side: the control's last messages must
        // neither reach the edit box nor delete this object again.
        m_editBox = nullptr;
        m_deleteOnFinalMessage = false;
        w32::DestroyWindow(m_hwnd);
    }
    releaseDrawing();
}

bool WinEditBox::isLive() const { return m_hwnd && w32::IsWindow(m_hwnd); }

w32::HWND WinEditBox::panelHandle() const
{
    Window* window = m_editBox ? m_editBox->window() : nullptr;
    auto* native = window ? dynamic_cast<WinToolkitImpl*>(window->impl()) : nullptr;
    return native ? native->windowHandle() : nullptr;
}

void WinEditBox::create()
{
    if (isLive() || !m_editBox)
        return;
    Window* window = m_editBox->window();
    auto* native = window ? dynamic_cast<WinToolkitImpl*>(window->impl()) : nullptr;
    const w32::HWND parent = native ? native->nativeControlsParent() : nullptr;
    const w32::RECT rect = toClientRect(parent, m_editBox->frame());
    w32::CreateWindowExW(0, className(), nullptr, kEditStyle, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, nullptr, w32::GetModuleHandleW(nullptr), this);
    if (!isLive())
        return;
    w32::SetFocus(m_hwnd);
    refresh();
}

void WinEditBox::show()
{
    if (isLive())
        w32::ShowWindow(m_hwnd, w32::SW_SHOW);
}

void WinEditBox::hide()
{
    if (isLive())
        w32::ShowWindow(m_hwnd, w32::SW_HIDE);
}

void WinEditBox::setFrame(const Rectangle& frame)
{
    if (!isLive())
        return;
    const w32::HWND container = w32::GetParent(m_hwnd);
    const w32::RECT wanted = toClientRect(container, frame);
    w32::RECT mine{}, theirs{};
    w32::GetWindowRect(m_hwnd, &mine);
    w32::GetWindowRect(container, &theirs);
    const int x = mine.left - theirs.left, y = mine.top - theirs.top;
    const bool sized =
        wanted.right - wanted.left != mine.right - mine.left || wanted.bottom - wanted.top != mine.bottom - mine.top;
    if (wanted.left != x || wanted.top != y || sized)
        w32::MoveWindow(m_hwnd, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                        sized ? 1 : 0);
}

void WinEditBox::refresh()
{
    if (!isLive() || !m_editBox)
        return;
    w32::SetWindowTextW(m_hwnd, m_editBox->text().c_str());
    releaseDrawing();
}

void WinEditBox::redraw()
{
    if (isLive())
        w32::RedrawWindow(m_hwnd, nullptr, nullptr, w32::RDW_ERASE | w32::RDW_INVALIDATE);
}

int WinEditBox::focus()
{
    if (!isLive())
        return 0;
    const w32::HWND panel = panelHandle();
    if (panel && w32::GetFocus() != panel)
        w32::SetFocus(panel);
    w32::SetFocus(m_hwnd);
    return setSelection(0, -1);
}

void* WinEditBox::unfocus()
{
    if (!isLive())
        return nullptr;
    return w32::SetFocus(panelHandle());
}

int WinEditBox::setSelection(int start, int end)
{
    if (!isLive())
        return 0;
    w32::SendMessageW(m_hwnd, w32::EM_SETSEL, static_cast<w32::WPARAM>(start), static_cast<w32::LPARAM>(end));
    return static_cast<int>(w32::SendMessageW(m_hwnd, w32::EM_SCROLLCARET, 0, 0));
}

w32::LRESULT WinEditBox::procedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    if (message == w32::WM_NCCREATE) {
        auto* self = static_cast<WinEditBox*>(reinterpret_cast<const w32::CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        editBoxes()[hwnd] = self;
    }
    const auto found = editBoxes().find(hwnd);
    if (found == editBoxes().end())
        return w32::CallWindowProcW(editProcedure(), hwnd, message, wParam, lParam);
    WinEditBox* self = found->second;
    if (message == w32::WM_NCDESTROY) {
        const w32::LRESULT result = self->callEdit(message, wParam, lParam);
        editBoxes().erase(hwnd);
        self->m_hwnd = nullptr;
        if (self->m_deleteOnFinalMessage)
            delete self;
        return result;
    }
    return self->processWindowMessage(message, wParam, lParam);
}

w32::LRESULT WinEditBox::callEdit(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    return w32::CallWindowProcW(editProcedure(), m_hwnd, message, wParam, lParam);
}

w32::LRESULT WinEditBox::processWindowMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    switch (message) {
    case w32::WM_KEYDOWN:
    case w32::WM_PRINTCLIENT:
        return callEdit(message, wParam, lParam);
    case w32::WM_KEYUP: {
        const w32::LRESULT result = callEdit(message, wParam, lParam);
        if ((wParam == w32::VK_RETURN || wParam == w32::VK_ESCAPE) && m_editBox)
            m_editBox->onNativeEditingFinished(wParam == w32::VK_RETURN);
        return result;
    }
    case w32::WM_SYSKEYDOWN:
        // Alt combinations do nothing in the field.
        return 1;
    case w32::WM_SETFOCUS:
    case w32::WM_KILLFOCUS:
        onFocusChanged(message, wParam, lParam, message == w32::WM_SETFOCUS);
        return 0;
    case kReflectedCommand:
        if (w32::HIWORD(wParam) == w32::EN_CHANGE) {
            redraw();
            readText();
            return 1;
        }
        return defaultReflectionResult(m_hwnd, message, wParam, lParam);
    case kReflectedCtlColorEdit:
        return reinterpret_cast<w32::LRESULT>(onCtlColorEdit(reinterpret_cast<w32::HDC>(wParam)));
    default:
        if (message >= kReflectedBase && message < kReflectedBase + 0x0200)
            return defaultReflectionResult(m_hwnd, message, wParam, lParam);
        return callEdit(message, wParam, lParam);
    }
}

void WinEditBox::readText()
{
    char16_t buffer[kTextCapacity] = {};
    w32::GetWindowTextW(m_hwnd, buffer, kTextCapacity);
    if (m_editBox)
        m_editBox->onNativeTextChanged(kyString::IString(buffer));
}

void WinEditBox::onFocusChanged(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, bool focused)
{
    callEdit(message, wParam, lParam);
    if (m_editBox)
        m_editBox->onNativeFocusChanged(focused);
    // The panel may be drawn differently now: capture it again.
    if (m_backgroundBrush)
        w32::DeleteObject(m_backgroundBrush);
    if (m_brushBitmap)
        w32::DeleteObject(m_brushBitmap);
    m_backgroundBrush = nullptr;
    m_brushBitmap = nullptr;
    m_background.clear();
    redraw();
}

w32::HBRUSH WinEditBox::onCtlColorEdit(w32::HDC dc)
{
    if (!m_editBox)
        return nullptr;
    int text[4];
    m_editBox->textColor()->getComponents(text);
    w32::SetTextColor(dc, w32::RGB(text[0], text[1], text[2]));
    w32::SetBkMode(dc, w32::TRANSPARENT);

    if (!m_font) {
        w32::LOGFONTW description{};
        description.lfHeight = static_cast<w32::LONG>(m_editBox->fontSize() + 0.5f);
        const kyString::IString& face = m_editBox->fontName();
        const unsigned length = std::min(face.length(), 31u);
        std::copy(face.c_str(), face.c_str() + length, description.lfFaceName);
        m_font = w32::CreateFontIndirectW(&description);
        w32::SendMessageW(m_hwnd, w32::WM_SETFONT, reinterpret_cast<w32::WPARAM>(m_font), 1);
    }
    w32::SelectObject(dc, m_font);

    if (!m_backgroundBrush) {
        w32::RECT client{};
        w32::GetClientRect(m_hwnd, &client);
        const int width = std::max(1, static_cast<int>(client.right - client.left));
        const int height = std::max(1, static_cast<int>(client.bottom - client.top));
        if (m_background.empty())
            captureBackground(width, height);
        std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height, 0xFF000000u);
        for (int y = 0; y < height && y < m_backgroundHeight; ++y)
            for (int x = 0; x < width && x < m_backgroundWidth; ++x)
                words[static_cast<std::size_t>(y) * width + x] =
                    0xFF000000u | m_background[static_cast<std::size_t>(y) * m_backgroundWidth + x];
        const Color* fill = m_editBox->backgroundColor();
        if (alphaOf(fill) > 0)
            for (std::uint32_t& word : words)
                word = blendOver(word, fill);
        const Color* border = m_editBox->borderColor();
        if (alphaOf(border) > 0)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                        words[static_cast<std::size_t>(y) * width + x] =
                            blendOver(words[static_cast<std::size_t>(y) * width + x], border);
        const w32::BITMAPINFO info = topDownDIBHeader(width, height);
        void* bits = nullptr;
        m_brushBitmap = w32::CreateDIBSection(nullptr, &info, w32::DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_brushBitmap) {
            std::copy(words.begin(), words.end(), static_cast<std::uint32_t*>(bits));
            m_backgroundBrush = w32::CreatePatternBrush(m_brushBitmap);
        }
    }
    return m_backgroundBrush;
}

void WinEditBox::captureBackground(int width, int height)
{
    m_background.clear();
    m_backgroundWidth = m_backgroundHeight = 0;
    const w32::HWND panel = panelHandle();
    if (!panel)
        return;
    w32::RECT panelRect{}, mine{};
    w32::GetWindowRect(panel, &panelRect);
    w32::GetWindowRect(m_hwnd, &mine);
    const int panelWidth = panelRect.right - panelRect.left, panelHeight = panelRect.bottom - panelRect.top;
    if (panelWidth < 1 || panelHeight < 1)
        return;
    const w32::BITMAPINFO info = topDownDIBHeader(panelWidth, panelHeight);
    void* bits = nullptr;
    const w32::HBITMAP whole = w32::CreateDIBSection(nullptr, &info, w32::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!whole)
        return;
    const w32::HDC dc = w32::CreateCompatibleDC(nullptr);
    const w32::HGDIOBJ old = w32::SelectObject(dc, whole);
    w32::SendMessageW(panel, w32::WM_PRINT, reinterpret_cast<w32::WPARAM>(dc), w32::PRF_CLIENT | w32::PRF_ERASEBKGND);
    const int offsetX = mine.left - panelRect.left, offsetY = mine.top - panelRect.top;
    m_background.assign(static_cast<std::size_t>(width) * height, 0);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int px = offsetX + x, py = offsetY + y;
            if (px >= 0 && py >= 0 && px < panelWidth && py < panelHeight)
                m_background[static_cast<std::size_t>(y) * width + x] =
                    pixels[static_cast<std::size_t>(py) * panelWidth + px] & 0x00FFFFFFu;
        }
    m_backgroundWidth = width;
    m_backgroundHeight = height;
    w32::SelectObject(dc, old);
    w32::DeleteDC(dc);
    w32::DeleteObject(whole);
}

void WinEditBox::releaseDrawing()
{
    if (m_font) {
        if (isLive())
            w32::SendMessageW(m_hwnd, w32::WM_SETFONT, 0, 0);
        w32::DeleteObject(m_font);
        m_font = nullptr;
    }
    if (m_backgroundBrush)
        w32::DeleteObject(m_backgroundBrush);
    if (m_brushBitmap)
        w32::DeleteObject(m_brushBitmap);
    m_backgroundBrush = nullptr;
    m_brushBitmap = nullptr;
    m_background.clear();
}

}  // namespace kyUI
