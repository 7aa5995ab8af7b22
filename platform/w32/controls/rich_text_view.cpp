/*
 * Turns formatted text into lines with measured x positions, and uses that table for drawing, the
 * caret and the mouse. Layout breaks the text at line feeds and measures each run of equal formats
 * in a font made for it; drawing, hit testing and caret placement then read the stored edges. A
 * layout therefore fits only the content it was made from and has to be made again when text or
 * formats change. Fonts live for one run only, and the device context gets its earlier font back
 * at the end.
 */
#include "platform/w32/controls/rich_text_view.h"

#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/text/text.h"

#include <algorithm>
#include <cstdlib>

namespace w32::detail {

namespace {

// A format's font at the screen's 96 dots an inch (heights are in twips).
HFONT fontOf(const RichTextFormat& f)
{
    // Rounds twips to the nearest pixel: 200 twips give (19200 + 720) / 1440 = 13. The floor of 1
    // matters because a height of 0 would make GDI pick a default size.
    const int pixels = std::max(1, static_cast<int>((f.height * 96 + 720) / 1440));
    // A negative height asks for the character height, without the internal leading a positive one
    // would include.
    return CreateFontW(-pixels, 0, 0, 0, (f.effects & CFE_BOLD) ? FW_BOLD : FW_NORMAL,
                       (f.effects & CFE_ITALIC) ? 1 : 0, (f.effects & CFE_UNDERLINE) ? 1 : 0,
                       (f.effects & CFE_STRIKEOUT) ? 1 : 0, f.charset, 0, 0, 0, 0, f.face.c_str());
}

// The end of the run of equal formats that starts at `from` and ends by `limit`.
std::size_t runEnd(const RichTextContent& c, std::size_t from, std::size_t limit)
{
    // Starting one past `from` makes a run at least one character long, so loops that step by runs
    // move forward.
    std::size_t end = from + 1;
    while (end < limit && c.formats[end] == c.formats[from])
        ++end;
    return end;
}

// Leaves the new font selected in hdc; the caller must select another before deleting `made`,
// since a selected font can't be deleted.
TEXTMETRICW metricsOf(HDC hdc, const RichTextFormat& f, HFONT* made)
{
    *made = fontOf(f);
    SelectObject(hdc, *made);
    TEXTMETRICW m{};
    GetTextMetricsW(hdc, &m);
    return m;
}

}  // namespace

RichTextLayout layOutRichText(HDC hdc, const RichTextContent& c, int margin)
{
    RichTextLayout layout;
    const HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    int top = margin;
    std::size_t first = 0;
    for (;;) {
        RichTextLine line;
        line.first = first;
        // find gives npos on the last line, which min turns into the text's size. Empty text still
        // yields one empty line.
        line.end = std::min(c.text.find(u'\n', first), c.text.size());
        line.top = top;
        int x = margin;
        int descent = 0;
        // An empty line is as tall as what would be typed there.
        const RichTextFormat& empty = line.first < c.formats.size() ? c.formats[line.first] : c.insertion;
        if (line.first == line.end) {
            HFONT made = nullptr;
            const TEXTMETRICW m = metricsOf(hdc, empty, &made);
            line.ascent = m.tmAscent;
            descent = m.tmDescent;
            SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            DeleteObject(made);
        }
        for (std::size_t at = line.first; at < line.end;) {
            const std::size_t end = runEnd(c, at, line.end);
            HFONT made = nullptr;
            const TEXTMETRICW m = metricsOf(hdc, c.formats[at], &made);
            line.ascent = std::max<int>(line.ascent, m.tmAscent);
            descent = std::max<int>(descent, m.tmDescent);
            // Each edge is measured from the start of the run, not summed character by character,
            // so rounding and overhang don't pile up.
            for (std::size_t i = at; i < end; ++i) {
                SIZE size{};
                GetTextExtentPoint32W(hdc, c.text.c_str() + at, static_cast<int>(i - at), &size);
                line.x.push_back(x + size.cx);
            }
            SIZE whole{};
            GetTextExtentPoint32W(hdc, c.text.c_str() + at, static_cast<int>(end - at), &whole);
            x += whole.cx;
            SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            DeleteObject(made);
            at = end;
        }
        // The edge of `end` makes x one longer than the line's character count; an empty line has
        // just this one.
        line.x.push_back(x);
        line.height = std::max(1, line.ascent + descent);
        top += line.height;
        layout.lines.push_back(line);
        if (line.end >= c.text.size())
            break;
        first = line.end + 1;
    }
    SelectObject(hdc, old);
    return layout;
}

void drawRichText(HDC hdc, const RichTextContent& c, const RichTextLayout& layout, std::size_t selectionStart,
                  std::size_t selectionEnd)
{
    const HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    for (const RichTextLine& line : layout.lines) {
        for (std::size_t at = line.first; at < line.end;) {
            // A stretch of one format, all selected or all not.
            const bool selected = at >= selectionStart && at < selectionEnd;
            std::size_t end = runEnd(c, at, line.end);
            // Cuts the run where the selection starts or ends: a run 0 to 10 with 3 to 6 selected
            // is drawn as 0 to 3, 3 to 6 and 6 to 10.
            end = std::min(end, selected ? selectionEnd : (at < selectionStart ? selectionStart : end));
            end = std::max(end, at + 1);
            const int left = line.x[at - line.first], right = line.x[end - line.first];
            if (selected) {
                const RECT behind{left, line.top, right, line.top + line.height};
                FillRect(hdc, &behind, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
            HFONT made = nullptr;
            const TEXTMETRICW m = metricsOf(hdc, c.formats[at], &made);
            SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : (c.formats[at].color & 0xFFFFFF));
            // Puts all runs on one baseline: with a line ascent of 20, a run whose ascent is 12
            // starts 8 pixels below the line's top.
            TextOutW(hdc, left, line.top + line.ascent - m.tmAscent, c.text.c_str() + at, static_cast<int>(end - at));
            SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            DeleteObject(made);
            at = end;
        }
    }
    SelectObject(hdc, old);
}

std::size_t richTextIndexAt(const RichTextLayout& layout, POINT p)
{
    if (layout.lines.empty())
        return 0;
    // A point below all lines falls to the last one; a point above them matches the first.
    const RichTextLine* line = &layout.lines.back();
    for (const RichTextLine& l : layout.lines)
        if (p.y < l.top + l.height) {
            line = &l;
            break;
        }
    std::size_t best = 0;
    // On a tie the left edge stays, as the comparison is strict: between edges 10 and 20, x = 15
    // gives the first and 16 the second.
    for (std::size_t i = 1; i < line->x.size(); ++i)
        if (std::abs(line->x[i] - p.x) < std::abs(line->x[best] - p.x))
            best = i;
    return line->first + best;
}

RECT richTextCaretAt(const RichTextLayout& layout, std::size_t index)
{
    for (const RichTextLine& line : layout.lines)
        if (index <= line.end) {
            const int x = line.x[std::min(index, line.end) - line.first];
            return RECT{x, line.top, x + 1, line.top + line.height};
        }
    return RECT{0, 0, 1, 16};
}

}  // namespace w32::detail
