/*
 * Implements the GDI calls that create fonts, set text colours and modes, and measure and draw
 * text. The measuring and drawing calls build a TextContext, which collects the device context,
 * its font, the matching face and the draw target. ExtTextOutW is the one drawing path, and
 * TextOutW ends in it: shape the run, fill backgrounds, blend glyphs, then add the font's lines.
 * Colour and mode calls need no font and go through withState instead. Callers work in context
 * coordinates, and the TextContext methods add the target's offset.
 */
#include "platform/w32/text/text.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/pixel_writer.h"
#include "platform/w32/text/text_drawing.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace w32 {

using namespace detail;

namespace detail {

// Sizes come from the face that was found; weight, style, pitch and character set repeat what the
// font's description asked for.
TEXTMETRICW describeMetrics(const FontMetrics& m, const LOGFONTW& f)
{
    TEXTMETRICW metrics{};
    metrics.tmAscent = m.ascent;
    metrics.tmDescent = m.descent;
    metrics.tmHeight = m.ascent + m.descent;
    // A 13-pixel cell with an 11-pixel em gives 2; an em taller than its cell gives 0, not a
    // negative leading.
    metrics.tmInternalLeading = std::max(0, metrics.tmHeight - m.emSize);
    metrics.tmAveCharWidth = m.averageWidth;
    metrics.tmMaxCharWidth = m.maxWidth;
    metrics.tmWeight = f.lfWeight == FW_DONTCARE ? FW_NORMAL : f.lfWeight;
    metrics.tmDigitizedAspectX = metrics.tmDigitizedAspectY = 96;
    metrics.tmFirstChar = u' ';
    metrics.tmLastChar = u'\xFFFC';
    metrics.tmDefaultChar = u'?';
    metrics.tmBreakChar = u' ';
    metrics.tmItalic = f.lfItalic ? 1 : 0;
    metrics.tmUnderlined = f.lfUnderline ? 1 : 0;
    metrics.tmStruckOut = f.lfStrikeOut ? 1 : 0;
    metrics.tmPitchAndFamily = f.lfPitchAndFamily;
    metrics.tmCharSet = f.lfCharSet;
    return metrics;
}

// A bad handle sets the last error and leaves no device context. A context without a draw target
// still gets its font and face, so it can be measured while the drawing methods do nothing.
TextContext::TextContext(HDC hdc)
{
    m_dc = findDc(hdc);
    if (!m_dc) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return;
    }
    if (const Font* font = findFont(m_dc->state.font))
        m_font = font->logFont;
    // Must follow the font lookup, as the face is chosen from m_font.
    m_face = fontFaceLocked(m_font);
    m_drawable = drawTargetLocked(m_dc, &m_target);
}

void TextContext::drawRun(const TextRun& run, int x, int y, const int* advances)
{
    if (!m_drawable)
        return;
    // y is the top of the cell, while glyphs are placed from the baseline, one ascent lower.
    const int baseline = y + metrics().ascent + m_target.offset.y;
    const COLORREF color = m_dc->state.textColor;
    // Advances given: each glyph goes where its first unit is placed.
    std::vector<int> placed;
    if (advances) {
        // Turns the advances into a start position per text unit: 5, 7, 6 with a largest cluster
        // of 2 gives 0, 5, 12. Glyphs are looked up by cluster, so several glyphs made from one
        // unit share its position.
        int largest = 0;
        for (const PlacedGlyph& g : run.glyphs)
            largest = std::max(largest, g.cluster);
        placed.assign(static_cast<std::size_t>(largest) + 1, 0);
        for (int i = 1; i <= largest; ++i)
            placed[static_cast<std::size_t>(i)] = placed[static_cast<std::size_t>(i - 1)] + advances[i - 1];
    }
    for (const PlacedGlyph& g : run.glyphs) {
        const GlyphImage& image = glyphImage(m_face, g.glyph);
        // Each position is worked out on its own, so skipping a glyph without pixels does not move
        // the ones after it.
        if (image.coverage.empty())
            continue;
        // Shaped positions are in 64ths of a pixel, and adding 32 rounds to the nearest: 100
        // becomes 132 >> 6 = 2. Given advances are whole pixels already.
        const int pen = advances ? placed[static_cast<std::size_t>(g.cluster)] : (g.x + 32) >> 6;
        const int left = x + m_target.offset.x + pen + image.left;
        // Glyph heights count upwards and bitmap rows downwards, hence the subtractions.
        const int top = baseline - ((g.y + 32) >> 6) - image.top;
        blendCoverageLocked(m_target, left, top, image.coverage.data(), image.width, image.height, color);
    }
}

// Adds the target's offset itself, so callers must pass context coordinates without it.
void TextContext::rule(int left, int right, int top, int thickness)
{
    if (m_drawable)
        fillBoxLocked(m_target, left + m_target.offset.x, top + m_target.offset.y, right + m_target.offset.x,
                      top + thickness + m_target.offset.y, m_dc->state.textColor);
}

void TextContext::underline(int left, int right, int y)
{
    rule(left, right, y + metrics().ascent + metrics().underlineOffset, metrics().lineThickness);
}

void TextContext::drawFontLines(int x, int y, int width)
{
    if (m_font.lfUnderline)
        underline(x, x + width, y);
    // The strikeout offset is measured up from the baseline, the underline offset down from it.
    if (m_font.lfStrikeOut)
        rule(x, x + width, y + metrics().ascent - metrics().strikeoutOffset, metrics().lineThickness);
}

void TextContext::fillBackground(const RECT& box)
{
    if (m_drawable)
        fillBoxLocked(m_target, box.left + m_target.offset.x, box.top + m_target.offset.y,
                      box.right + m_target.offset.x, box.bottom + m_target.offset.y, m_dc->state.backgroundColor);
}

void TextContext::clipTo(const RECT& box)
{
    // Intersects with the clip already there, so a box can shrink the drawable area but not widen
    // it.
    m_target.clip.intersectRect(box.left + m_target.offset.x, box.top + m_target.offset.y,
                                box.right + m_target.offset.x, box.bottom + m_target.offset.y);
}

}  // namespace detail

namespace {

HFONT addFont(const LOGFONTW& description)
{
    UserLock lock;
    auto* font = new Font;
    // Stores a copy, so the caller's description may go away after the call.
    font->logFont = description;
    return toHandle<HFONT>(fontTable().add(font));
}

// Runs a change on a context's state under the lock; `fallback` when the handle is bad.
template <typename T, typename Change>
T withState(HDC hdc, T fallback, Change change)
{
    UserLock lock;
    DeviceContext* dc = findDc(hdc);
    if (!dc) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return fallback;
    }
    // The change's own result is returned, which is how the setters hand back the old value with
    // std::exchange.
    return change(dc->state);
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* description)
{
    if (!description) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addFont(*description);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW d{};
    d.lfHeight = height;
    d.lfWidth = width;
    d.lfEscapement = escapement;
    d.lfOrientation = orientation;
    d.lfWeight = weight;
    d.lfItalic = static_cast<BYTE>(italic);
    d.lfUnderline = static_cast<BYTE>(underline);
    d.lfStrikeOut = static_cast<BYTE>(strikeOut);
    d.lfCharSet = static_cast<BYTE>(charSet);
    d.lfOutPrecision = static_cast<BYTE>(outPrecision);
    d.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    d.lfQuality = static_cast<BYTE>(quality);
    d.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Copies at most LF_FACESIZE - 1 units, and the zeroed structure supplies the ending null. A
    // null name leaves the face name empty.
    for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i)
        d.lfFaceName[i] = faceName[i];
    return addFont(d);
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    // Masking off the high byte keeps a stored colour from ever equalling CLR_INVALID, the value
    // that reports a bad handle.
    return withState(hdc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.textColor, color & 0xFFFFFF); });
}

COLORREF GetTextColor(HDC hdc)
{
    return withState(hdc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return withState(hdc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.backgroundColor, color & 0xFFFFFF); });
}

COLORREF GetBkColor(HDC hdc)
{
    return withState(hdc, CLR_INVALID, [](DcState& s) { return s.backgroundColor; });
}

int SetBkMode(HDC hdc, int mode)
{
    // Checked before the handle, so a bad mode changes nothing and reports
    // ERROR_INVALID_PARAMETER. The failure result 0 is neither of the two modes.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return withState(hdc, 0, [&](DcState& s) { return std::exchange(s.backgroundMode, mode); });
}

int GetBkMode(HDC hdc)
{
    return withState(hdc, 0, [](DcState& s) { return s.backgroundMode; });
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    TextContext text(hdc);
    if (!text.valid() || !metrics)
        return FALSE;
    *metrics = describeMetrics(text.metrics(), text.font());
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size)
{
    TextContext context(hdc);
    // Null text is accepted with a count of 0, which measures an empty line.
    if (!context.valid() || !size || count < 0 || (!text && count > 0))
        return FALSE;
    *size = SIZE{textWidth(context.face(), text, count), context.lineHeight()};
    return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* advances)
{
    TextContext context(hdc);
    if (!context.valid() || (!text && count > 0))
        return FALSE;
    // The limit of 1,048,576 units also keeps the cast to int in range.
    const int length = static_cast<int>(std::min<UINT>(count, 1u << 20));
    const TextRun run = shapeText(context.face(), text, length);
    int width = run.advance;
    // Given advances replace the shaped width for the background and the lines: 5, 7, 6 make 18.
    // The caller must supply one per unit, including the last.
    if (advances) {
        width = 0;
        for (int i = 0; i < length; ++i)
            width += advances[i];
    }
    // Backgrounds go first, since a later fill would cover the glyphs.
    if (rect && (options & ETO_OPAQUE))
        context.fillBackground(*rect);
    if (rect && (options & ETO_CLIPPED))
        context.clipTo(*rect);
    // Comes after the clip, so ETO_CLIPPED trims the text's background as well.
    if (context.state().backgroundMode == OPAQUE && length > 0)
        context.fillBackground(RECT{x, y, x + width, y + context.lineHeight()});
    context.drawRun(run, x, y, advances);
    context.drawFontLines(x, y, width);
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    // Refused before the cast, which would turn -1 into a huge count.
    if (count < 0)
        return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

}  // namespace w32
