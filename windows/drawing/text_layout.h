#pragma once
// Text laid out as the drawing image draws it: lines split at line feeds,
// each shaped by HarfBuzz in one font at a pixel size.
#include "windows/drawing/text_fonts.h"

#include <cairo.h>

#include <string>
#include <vector>

struct LaidOutLine {
    std::vector<cairo_glyph_t> glyphs;  // x from the line's start, y 0 on the baseline
    double width = 0;
};

struct TextLayout {
    const TextFont* font = nullptr;
    double pixelSize = 0;
    std::vector<LaidOutLine> lines;
    double width = 0;       // of the widest line
    double lineHeight = 0;  // the font's line spacing at the size
    double ascent = 0, descent = 0;
    double height() const { return lineHeight * double(lines.size()); }
};

// A line feed ends a line; one at the very end starts none.
TextLayout layOutText(const std::u16string& text, const TextFont* font, double pixelSize);
