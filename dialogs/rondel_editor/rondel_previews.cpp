/*
 * Draws the page's previews and turns pen presses on them into calls on the controller. The
 * picture windows share one paint path: page colour, then the picture blended over it, then a copy
 * into the DIB that the base class shows. Their subclasses supply the picture and the reaction to
 * a press. The menu preview instead draws the live menu's items with GDI into an off-screen
 * bitmap. Changes that concern another control are passed on through the host.
 */
#include "dialogs/rondel_editor/rondel_previews.h"

#include "dialogs/rondel_editor/rondel_editor_controller.h"
#include "marking_menus/menus/mark_menu.h"
#include "marking_menus/menus/win_mark_render.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"
#include "windows/window/tablet_pen_service.h"

#include <cstdint>

using namespace w32;
using paintcore::ImageBlender;

namespace {

const char16_t* const kPreviewClass = u"ZnWin32RondelDibImage";

// The page's colour: the sheet draws its pages in the button face colour.
COLORREF pageColour() { return GetSysColor(COLOR_3DFACE); }

int rounded(float value) { return int(value + 0.5f); }

// The flag records success alone, so a failed registration is tried again for the next window.
bool registerPreviewClass(ZnWin32Window& window, bool& registered)
{
    if (!registered)
        registered = window.registerClass(kPreviewClass, nullptr, nullptr, nullptr, CS_HREDRAW | CS_VREDRAW);
    return registered;
}

}  // namespace

// Red goes into the lowest byte and the alpha is opaque: red F0, green E0 and blue D0 give
// 0xFFD0E0F0.
std::uint32_t rondelPreviewBackground()
{
    const COLORREF colour = pageColour();
    return std::uint32_t(GetRValue(colour)) | std::uint32_t(GetGValue(colour)) << 8 |
           std::uint32_t(GetBValue(colour)) << 16 | 0xFF000000u;
}

void redrawNow(HWND window)
{
    // InvalidateRect with a null handle would invalidate every window on the screen, so null has
    // to stop here.
    if (!window)
        return;
    InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow paints at once instead of waiting for the message queue, so the change is
    // visible on return.
    UpdateWindow(window);
}

// ---- the picture windows ----

ZnWin32RondelPreviewDib::ZnWin32RondelPreviewDib(ZnRondelEditorController& controller, ZnRondelPreviewHost& host)
    : m_controller(controller), m_host(host)
{}

ZnWin32RondelPreviewDib::~ZnWin32RondelPreviewDib() = default;

bool ZnWin32RondelPreviewDib::createChild(int x, int y, int width, int height, HWND parent)
{
    const RECT rect{x, y, x + width, y + height};
    if (!create(kPreviewClass, parent, nullptr, rect, WS_CHILD | WS_VISIBLE, 0, u""))
        return false;
    setTabletPenServiceProperty(m_hwnd, false, false);
    return true;
}

void ZnWin32RondelPreviewDib::onCreated()
{
    // The base class runs first because the image takes its size from m_dib. Without a DIB no
    // image is made, and onPaint leaves everything to the base class.
    ZnWin32DibWindow::onCreated();
    if (!m_dib)
        return;
    // Drawn in the paint core's word order; the paint turns the words for
    // the DIB.
    m_image = ilImageRef(new ilMBMemoryImg(ilSize(m_dib->width(), m_dib->height(), 1, 4), ilUInt8, ilInterleaved));
}

void ZnWin32RondelPreviewDib::onPaint()
{
    if (m_image && m_dib && m_dib->bits()) {
        const int width = m_image->getWidth(), height = m_image->getHeight();
        ImageBlender blender(m_image.get());
        const std::uint32_t background = rondelPreviewBackground();
        // The image is kept between paints, so the fill also wipes the previous picture; otherwise
        // a semi-transparent one would build up on itself.
        blender.FillRect(0, 0, width, height, &background);
        if (ilImage* shown = picture()) {
            blender.SetBlendType(ImageBlender::Over);
            blender.Blend(0, 0, width, height, shown, 0, 0, nullptr);
        }
        auto* pixels = static_cast<ilMemoryImg*>(m_image.get());
        // Copied as a single run of words, 48000 for 240 by 200, so both buffers need the same
        // size and no padding between rows.
        Gdiplus::copySwappingRedBlue(static_cast<std::uint32_t*>(m_dib->bits()),
                                     static_cast<const std::uint32_t*>(pixels->getBuffer()),
                                     size_t(width) * size_t(height));
    }
    // Comes last, since the DIB must hold the new pixels before the base class shows it.
    ZnWin32DibWindow::onPaint();
}

std::unique_ptr<ZnWin32RondelDibImage> ZnWin32RondelDibImage::createRondelDibImage(int x, int y, int width, int height,
                                                                                   HWND parent,
                                                                                   ZnRondelPreviewHost& host,
                                                                                   ZnRondelEditorController& controller)
{
    static bool registered = false;
    auto window = std::make_unique<ZnWin32RondelDibImage>(controller, host);
    if (!registerPreviewClass(*window, registered) || !window->createChild(x, y, width, height, parent))
        return nullptr;
    return window;
}

// The scale stays at 1 because the model's hit circles are unscaled; at another scale presses
// would miss the drawn buttons.
ilImage* ZnWin32RondelDibImage::picture() { return m_controller.rondelImage(1.0f); }

void ZnWin32RondelDibImage::onPenDown(const ZnPenEvent& event)
{
    // Must come before the refreshes, as the menu preview draws whichever menu is current by then.
    // The answer is not needed: a missed press merely redraws the same state.
    m_controller.pressRondelPreview(event);
    m_host.refreshMarkMenuImage();
    redrawNow(m_hwnd);
}

std::unique_ptr<ZnWin32CommandDibImage> ZnWin32CommandDibImage::createCommandDibImage(
    int x, int y, int width, int height, int index, HWND parent, ZnRondelPreviewHost& host,
    ZnRondelEditorController& controller)
{
    static bool registered = false;
    auto window = std::make_unique<ZnWin32CommandDibImage>(controller, host, index);
    if (!registerPreviewClass(*window, registered) || !window->createChild(x, y, width, height, parent))
        return nullptr;
    return window;
}

// An index outside the table gives null, and the window then shows the plain page colour.
ilImage* ZnWin32CommandDibImage::picture() { return m_controller.markingMenuImage(unsigned(m_index)); }

void ZnWin32CommandDibImage::onPenDown(const ZnPenEvent&)
{
    // For the button with the fixed picture this is refused, and the redraw below shows the Rondel
    // unchanged.
    m_controller.assignImageToCurrentButton(m_index);
    m_host.refreshRondelImage();
}

// ---- the marking-menu preview ----

ZnWin32MarkMenuImage::ZnWin32MarkMenuImage(ZnRondelEditorController& controller, ZnRondelPreviewHost& host)
    : m_controller(controller), m_host(host)
{}

ZnWin32MarkMenuImage::~ZnWin32MarkMenuImage() = default;

// Moves the origin from the bottom-left corner to the centre, with y still upward. In a window of
// 200 by 160, (150, 130) lies 30 from the top and becomes (50, 50).
ZnPenEvent ZnWin32MarkMenuImage::menuEvent(const ZnPenEvent& event, int width, int height)
{
    const float fromTop = float(height) - event.y();
    return ZnPenEvent(float(rounded(event.x()) - width / 2), float(height / 2 - rounded(fromTop)), event.pressure(),
                      event.modifiers(), event.source(), event.scale());
}

void ZnWin32MarkMenuImage::onPenDown(const ZnPenEvent& event)
{
    RECT rect{};
    // The rectangle is in screen coordinates, but just its size is used. onPaint centres the menu
    // by the same measure, so hits and drawing agree.
    GetWindowRect(m_hwnd, &rect);
    m_controller.pressMarkingMenuPreview(menuEvent(event, rect.right - rect.left, rect.bottom - rect.top));
    refresh();
}

void ZnWin32MarkMenuImage::refresh()
{
    kyMarkMenu* menu = m_controller.currentMarkMenu();
    const kyMarkItem* item = menu ? menu->currentItem() : nullptr;
    // Brings the list to the current item's command; without a current item the list keeps its
    // selection.
    if (item)
        m_host.selectCommandInList(item->getValue());
    redrawNow(m_hwnd);
}

void ZnWin32MarkMenuImage::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC memory = CreateCompatibleDC(dc);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Top and bottom are the page's colour: the menu sits on the page.
    const COLORREF colour = pageColour();
    // TRIVERTEX channels have 16 bits, so F0 becomes F000. Both corners get the same colour, which
    // makes the gradient a flat fill.
    const auto wide = [](BYTE channel) { return COLOR16(channel * 256); };
    TRIVERTEX corners[2] = {
        {0, 0, wide(GetRValue(colour)), wide(GetGValue(colour)), wide(GetBValue(colour)), 0},
        {width, height, wide(GetRValue(colour)), wide(GetGValue(colour)), wide(GetBValue(colour)), 0}};
    GRADIENT_RECT band{0, 1};
    GradientFill(memory, corners, 2, &band, 1, GRADIENT_FILL_RECT_V);
    if (kyMarkMenu* menu = m_controller.currentMarkMenu()) {
        // The menu's centre is placed at the window's centre, the origin menuEvent uses for
        // presses.
        kyWinMarkRender renderer(memory, width / 2, height / 2);
        for (int i = 0; i < menu->itemCount(); ++i) {
            if (kyMarkItem* item = menu->itemAt(i))
                item->draw(renderer, false);
        }
    }
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // GDI cannot delete a bitmap that is still selected into a DC, so the earlier one is put back
    // first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(m_hwnd, &paint);
}
