/*
 * Shows the custom colour palette as a child of the colour dialog and turns pen input into palette
 * changes. The palette draws into the window's DIB, so a change becomes visible through refresh,
 * which redraws the slots and then paints the window. A click makes a slot's colour current and
 * tells the dialog. A colour drag counts only from beginColorDrag to endColorDrag, its moves and
 * release arriving from the swatch; the palette's drop kind then decides between storing,
 * inserting and doing nothing.
 */
#include "colour/editor/color_palette_window.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/w32.h"
#include "services/shell/win_dib.h"

using namespace w32;

namespace {

const char16_t* const kWindowClass = u"ZnPaletteDibWindow";

int rounded(float v) { return int(v + 0.5f); }

}  // namespace

ZnWinColorPaletteDibWindow::ZnWinColorPaletteDibWindow(HWND dialog)
    : ZnWinColorPaletteDibWindow(dialog, customPaletteLayout())
{}

// The visible height is read from m_palette, which therefore has to stay declared before it in the
// class. It starts at the full height until setVisibleHeight changes it.
ZnWinColorPaletteDibWindow::ZnWinColorPaletteDibWindow(HWND dialog, const ZnCustomPaletteLayout& layout)
    : m_dialog(dialog), m_palette(std::make_unique<kyColorPalette>(layout)), m_visibleHeight(m_palette->height())
{}

ZnWinColorPaletteDibWindow::~ZnWinColorPaletteDibWindow()
{
    for (HCURSOR cursor : {m_plainCursor, m_insertCursor})
        if (cursor)
            DestroyCursor(cursor);
    // The palette's images lie over the DIB's pixels, so the palette goes first, while the base
    // class still holds the DIB.
    m_palette.reset();
}

std::unique_ptr<ZnWinColorPaletteDibWindow> ZnWinColorPaletteDibWindow::create(int x, int y, HWND dialog)
{
    return create(x, y, dialog, customPaletteLayout());
}

std::unique_ptr<ZnWinColorPaletteDibWindow> ZnWinColorPaletteDibWindow::create(int x, int y, HWND dialog,
                                                                               const ZnCustomPaletteLayout& layout)
{
    auto window = std::make_unique<ZnWinColorPaletteDibWindow>(dialog, layout);
    // The class is registered once for the process; a failed attempt leaves the flag false, so the
    // next create tries again.
    static bool registered = false;
    if (!registered)
        registered =
            window->registerClass(kWindowClass, nullptr, nullptr, nullptr, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    if (!window->createAt(kWindowClass, u"", nullptr, WS_CHILD | WS_VISIBLE, 0, dialog, x, y, kyColorPalette::kWidth,
                          window->m_palette->height()))
        return nullptr;
    return window;
}

void ZnWinColorPaletteDibWindow::onCreated()
{
    void* bits = nullptr;
    m_dib = std::make_unique<kyWinDIB>(32, kyColorPalette::kWidth, std::max(1, m_palette->height()), &bits);
    rebuildBackground();
}

void ZnWinColorPaletteDibWindow::rebuildBackground()
{
    if (m_dib && m_dib->bits())
        m_palette->setWindowImage(
            new ilMBMemoryImg(m_dib->bits(), ilSize(m_dib->width(), m_dib->height(), 1, 4), ilUInt8, ilInterleaved));
    refresh();
}

void ZnWinColorPaletteDibWindow::refresh()
{
    m_palette->rebuildImage();
    if (m_hwnd) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        UpdateWindow(m_hwnd);
    }
}

kyColorRGBA ZnWinColorPaletteDibWindow::currentColor() const
{
    const uint32_t word = m_palette->currentColor();
    kyColorRGBA color;
    color.set((word >> 16 & 0xFF) / 255.0f, (word >> 8 & 0xFF) / 255.0f, (word & 0xFF) / 255.0f,
              (word >> 24 & 0xFF) / 255.0f);
    color.snap();
    return color;
}

void ZnWinColorPaletteDibWindow::setCurrentColor(const kyColorRGBA& color)
{
    m_palette->setCurrentColor(paletteWord(color));
    refresh();
}

void ZnWinColorPaletteDibWindow::beginColorDrag()
{
    m_dragging = true;
    makeDragCursor(m_plainCursor, kPlainCursor);
    makeDragCursor(m_insertCursor, kInsertCursor);
}

void ZnWinColorPaletteDibWindow::endColorDrag()
{
    releaseCapture();
    const bool hadCursor = m_plainCursor != nullptr;
    m_dragging = false;
    if (m_plainCursor) {
        DestroyCursor(m_plainCursor);
        m_plainCursor = nullptr;
    }
    if (hadCursor)
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void ZnWinColorPaletteDibWindow::makeDragCursor(HCURSOR& slot, int kind)
{
    if (slot) {
        DestroyCursor(slot);
        slot = nullptr;
    }
    const kyColorRGBA color = currentColor();
    const COLORREF fill = RGB(int(color.r * 255.0f), int(color.g * 255.0f), int(color.b * 255.0f));
    HDC screen = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, 32, 32);
    HBITMAP mask = CreateCompatibleBitmap(screen, 32, 32);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, image);
    HBRUSH brush = CreateSolidBrush(fill);
    const RECT all{0, 0, 32, 32};
    FillRect(dc, &all, brush);
    if (kind == kInsertCursor) {
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(243, 180, 84));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        const POINT triangle[4] = {{12, 11}, {20, 16}, {12, 21}, {12, 11}};
        Polygon(dc, triangle, 4);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    // All 0: every pixel of the colour bitmap shows.
    SelectObject(dc, mask);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Neither bitmap may still be selected in a DC when the cursor is made from them: selecting
    // the mask freed the image, and this frees the mask.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteObject(brush);
    ICONINFO info{FALSE, 14, 14, mask, image};
    slot = CreateIconIndirect(&info);
    DeleteObject(image);
    DeleteObject(mask);
}

void ZnWinColorPaletteDibWindow::imagePoint(const ZnPenEvent& event, int& x, int& y) const
{
    x = rounded(event.x());
    // The image's top row stays at the window's top edge, so the rows cut off are the lowest ones.
    // With a palette 144 high and 108 visible, window y 0 is image y 36 and window y 108 is image
    // y 144.
    y = rounded(event.y()) + m_palette->height() - m_visibleHeight;
}

void ZnWinColorPaletteDibWindow::onPenDown(const ZnPenEvent& event)
{
    int x = 0, y = 0;
    imagePoint(event, x, y);
    if (kyColorPaletteSlot* slot = m_palette->slotAt(x, y)) {
        // Set before the message goes out: SendMessageW returns only after the dialog has handled
        // it, and the dialog can read currentColor meanwhile.
        m_palette->setCurrentColor(slot->color());
        SendMessageW(m_dialog, kNotify, 0, LPARAM(kSlotClicked));
    }
}

void ZnWinColorPaletteDibWindow::onPenDrag(const ZnPenEvent& event)
{
    if (!m_dragging)
        return;
    int x = 0, y = 0;
    imagePoint(event, x, y);
    // Kind 0 highlights the slot under the point; kind 2 drops the highlight, since -1 is no slot,
    // and shows the insert cursor. Outside the slots the kind is -1, and highlight and cursor stay
    // as they were.
    const int kind = m_palette->dropKindAt(x, y);
    if (kind == 0) {
        m_palette->selectSlot(m_palette->slotIndexAt(x, y));
        SetCursor(m_plainCursor);
    } else if (kind == 2) {
        m_palette->selectSlot(-1);
        SetCursor(m_insertCursor);
    }
    refresh();
}

void ZnWinColorPaletteDibWindow::onPenUp(const ZnPenEvent& event)
{
    if (!m_dragging)
        return;
    int x = 0, y = 0;
    imagePoint(event, x, y);
    // The kind is worked out afresh from the release point, not taken from the last move. A
    // release outside every slot stores nothing but still ends the drag.
    const int kind = m_palette->dropKindAt(x, y);
    if (kind == 0) {
        m_palette->storeCurrentColor(m_palette->slotIndexAt(x, y));
        refresh();
    } else if (kind == 2) {
        m_palette->insertCurrentColor(m_palette->slotIndexAt(x, y));
        refresh();
    }
    endColorDrag();
}

void ZnWinColorPaletteDibWindow::onPenLeave()
{
    m_palette->clearSelection();
    refresh();
}

void ZnWinColorPaletteDibWindow::onHover(const ZnPenEvent&) {}

bool ZnWinColorPaletteDibWindow::onSetCursor()
{
    if (m_dragging)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return true;
}
