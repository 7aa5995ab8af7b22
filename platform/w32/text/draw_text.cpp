// Formatting text in a rectangle: prefix characters, lines broken at line
// ends and, when asked, at blanks; alignment, ellipsis and measuring.

#include "platform/w32/text/text.h"
#include "platform/w32/text/text_drawing.h"

#include <algorithm>
#include <string>
#include <vector>

namespace w32 {

using namespace detail;

namespace {

// One laid-out line. marked has one entry for each character of text, and width is in pixels for
// the text as it will be drawn.
struct Line {
    std::u16string text;
    std::vector<bool> marked;  // the letters a prefix character underlines
    int width = 0;
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// "&x" underlines x, "&&" is one "&", a lone "&" at the end goes.
void takePrefixes(const std::u16string& text, std::u16string* shown, std::vector<bool>* marked)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            shown->push_back(text[i]);
            marked->push_back(false);
            continue;
        }
        // Steps on to the character after the "&" and consumes it here, so the second "&" of a
        // pair can't start a prefix of its own. "&File" becomes "File" with F marked; "A && B"
        // becomes "A & B" with no mark.
        if (++i == text.size())
            break;
        shown->push_back(text[i]);
        marked->push_back(text[i] != u'&');
    }
}

// Collects finished lines from one or more paragraphs. It borrows the font face, so the
// TextContext that lends it must live longer.
class Layout {
public:
    Layout(FontFace* face, int width, UINT format) : m_face(face), m_width(width), m_format(format) {}

    void addParagraph(const std::u16string& text, const std::vector<bool>& marked, std::size_t from, std::size_t to)
    {
        // Without word breaking the paragraph is one line, however wide; just an ellipsis can
        // shorten it.
        if (!(m_format & DT_WORDBREAK) || (m_format & DT_SINGLELINE)) {
            add(text, marked, from, to);
            return;
        }
        std::size_t start = from;
        // The body runs at least once, so an empty paragraph still yields an empty line and
        // "a\n\nb" takes up three lines.
        do {
            // Whole words while they fit; the first word of a line always goes in.
            std::size_t end = start, scan = start;
            // A step takes the blanks before a word together with the word. If a character is one
            // unit wide and the limit is 7, "one two three" stops after "one two", which is
            // exactly 7.
            while (scan < to) {
                std::size_t wordEnd = scan;
                while (wordEnd < to && isBlank(text[wordEnd]))
                    ++wordEnd;
                while (wordEnd < to && !isBlank(text[wordEnd]))
                    ++wordEnd;
                // The width is measured from the start of the line, not added up word by word.
                // Without end != start, a word wider than the limit would leave end where it was
                // and the outer loop would never move on.
                if (end != start && width(text, start, wordEnd) > m_width)
                    break;
                end = scan = wordEnd;
            }
            add(text, marked, start, end);
            start = end;
            // Blanks at a break belong to neither line; those that open a paragraph are kept.
            while (start < to && isBlank(text[start]))
                ++start;
        } while (start < to);
    }

    const std::vector<Line>& lines() const { return m_lines; }

private:
    int width(const std::u16string& text, std::size_t from, std::size_t to) const
    {
        return textWidth(m_face, text.data() + from, static_cast<int>(to - from));
    }

    void add(const std::u16string& text, const std::vector<bool>& marked, std::size_t from, std::size_t to)
    {
        Line line;
        line.text = text.substr(from, to - from);
        line.marked.assign(marked.begin() + static_cast<std::ptrdiff_t>(from),
                           marked.begin() + static_cast<std::ptrdiff_t>(to));
        line.width = width(line.text, 0, line.text.size());
        // This runs after breaking, so with DT_WORDBREAK it affects lines that hold a single
        // overlong word.
        if ((m_format & DT_END_ELLIPSIS) && line.width > m_width)
            shorten(&line);
        m_lines.push_back(std::move(line));
    }

    // Letters go from the end until what is left, with "...", fits.
    void shorten(Line* line) const
    {
        const std::u16string dots = u"...";
        std::size_t keep = line->text.size();
        // May reach 0, which leaves the dots alone even when they don't fit either.
        while (keep > 0 && width(line->text.substr(0, keep) + dots, 0, keep + dots.size()) > m_width)
            --keep;
        line->text = line->text.substr(0, keep) + dots;
        // Cut first, then extended with false: a single resize to the new length could leave old
        // marks under the dots.
        line->marked.resize(keep);
        line->marked.resize(line->text.size(), false);
        line->width = width(line->text, 0, line->text.size());
    }

    FontFace* m_face;
    int m_width;
    UINT m_format;
    std::vector<Line> m_lines;
};

}  // namespace

// Lays the text out completely before anything is drawn, so measuring and drawing agree on the
// line breaks. Returns 0 when the context or arguments are unusable.
int DrawTextW(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    TextContext context(hdc);
    if (!context.valid() || !rect || (!text && count != 0))
        return 0;
    std::u16string source;
    // A negative count means the text ends at its NUL; otherwise exactly count characters are
    // taken.
    if (count < 0)
        source = text;
    else
        source.assign(text, static_cast<std::size_t>(count));
    std::u16string shown;
    std::vector<bool> marked;
    if (format & DT_NOPREFIX) {
        shown = source;
        marked.assign(shown.size(), false);
    } else {
        takePrefixes(source, &shown, &marked);
    }

    Layout layout(context.face(), rect->right - rect->left, format);
    if (shown.empty()) {
        // nothing to lay out
    } else if (format & DT_SINGLELINE) {
        // Line ends are not looked for here and stay in the text as characters.
        layout.addParagraph(shown, marked, 0, shown.size());
    } else {
        for (std::size_t start = 0; start < shown.size();) {
            std::size_t end = start;
            while (end < shown.size() && shown[end] != u'\r' && shown[end] != u'\n')
                ++end;
            layout.addParagraph(shown, marked, start, end);
            // A CR LF pair counts as one line end; a lone CR or LF also breaks the line.
            if (end + 1 < shown.size() && shown[end] == u'\r' && shown[end + 1] == u'\n')
                ++end;
            start = end + 1;  // a final line end starts no new line
        }
    }

    const int lineHeight = context.lineHeight();
    const int height = lineHeight * static_cast<int>(layout.lines().size());
    int widest = 0;
    for (const Line& line : layout.lines())
        widest = std::max(widest, line.width);
    // Measuring draws nothing and changes just the right and bottom edges. The incoming width
    // still set the line breaks, and the new one may be larger if a word did not fit.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single lines alone. In a rectangle 20 high a line of 14
        // starts 3 down; if the line is taller than the rectangle the offset turns negative and it
        // overhangs on both sides.
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    if (!(format & DT_NOCLIP))
        context.clipTo(*rect);
    int y = top;
    for (const Line& line : layout.lines()) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        // Filled per line, behind the text's own width, before the letters go on top.
        if (context.state().backgroundMode == OPAQUE && line.width > 0)
            context.fillBackground(RECT{x, y, x + line.width, y + lineHeight});
        const TextRun run = shapeText(context.face(), line.text.data(), static_cast<int>(line.text.size()));
        context.drawRun(run, x, y);
        context.drawFontLines(x, y, line.width);
        for (std::size_t i = 0; i < line.marked.size(); ++i)
            if (line.marked[i]) {
                // The underline runs between the widths of the text up to the letter and including
                // it. For the second letter of "Exit" that is the width of "E" to the width of
                // "Ex".
                const int before = textWidth(context.face(), line.text.data(), static_cast<int>(i));
                const int after = textWidth(context.face(), line.text.data(), static_cast<int>(i + 1));
                context.underline(x + before, x + after, y);
            }
        y += lineHeight;
    }
    // The distance from the rectangle's top to the bottom of the text: 3 + 14 = 17 for the centred
    // line above.
    return top - rect->top + height;
}

}  // namespace w32
