#pragma once
// How the rich edit control shows its text: each run of characters in its
// own face, size, weight, slant, underline, strike-out and colour, lines
// broken at line feeds, the selection highlighted, and where each character
// lies for the caret and the mouse.

#include "platform/w32/controls/rich_edit.h"

#include <cstddef>
#include <vector>

namespace w32::detail {

struct RichTextLine {
    std::size_t first = 0;  // the line's first character
    std::size_t end = 0;    // after its last one (before its line feed)
    int top = 0;
    int height = 0;
    int ascent = 0;
    std::vector<int> x;  // the left edge of each character and of `end`
};

struct RichTextLayout {
    std::vector<RichTextLine> lines;
};

// Lays the text out from the client area's top-left corner, inset by `margin`.
RichTextLayout layOutRichText(HDC hdc, const RichTextContent& content, int margin);
// Draws it; the characters from selectionStart to selectionEnd highlighted.
void drawRichText(HDC hdc, const RichTextContent& content, const RichTextLayout& layout, std::size_t selectionStart,
                  std::size_t selectionEnd);
// The character boundary nearest a client point.
std::size_t richTextIndexAt(const RichTextLayout& layout, POINT p);
// The caret's place (top-left) and height before character `index`.
RECT richTextCaretAt(const RichTextLayout& layout, std::size_t index);

}  // namespace w32::detail
