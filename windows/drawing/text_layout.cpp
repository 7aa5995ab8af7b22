/*
 * Splits a string at line feeds and shapes each piece with HarfBuzz into Cairo glyphs placed
 * relative to the start of their own line. One factor, the pixel size over the font's units per
 * em, turns font units into pixels for metrics, offsets and advances alike.
 */
#include "windows/drawing/text_layout.h"

#include <hb.h>

#include <algorithm>

TextLayout layOutText(const std::u16string& text, const TextFont* font, double pixelSize)
{
    TextLayout layout;
    layout.font = font;
    layout.pixelSize = pixelSize;
    // Without a font the result has no lines and height() is 0.
    if (!font)
        return layout;
    const double scale = pixelSize / font->unitsPerEm;
    layout.lineHeight = font->lineSpacing * scale;
    layout.ascent = font->ascender * scale;
    layout.descent = font->descender * scale;
    hb_buffer_t* buffer = hb_buffer_create();
    size_t start = 0;
    // The test is <= so that an empty text still yields one empty line.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        LaidOutLine line;
        hb_buffer_reset(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), unsigned(start),
                            int(end - start));
        // The reset cleared script and direction, so each line gets its own guess.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font->shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        double penX = 0, penY = 0;
        for (unsigned i = 0; i < count; ++i) {
            cairo_glyph_t glyph;
            glyph.index = infos[i].codepoint;
            glyph.x = penX + positions[i].x_offset * scale;
            // HarfBuzz's y grows upward and Cairo's downward, hence the subtraction.
            glyph.y = penY - positions[i].y_offset * scale;
            line.glyphs.push_back(glyph);
            penX += positions[i].x_advance * scale;
            penY -= positions[i].y_advance * scale;
        }
        line.width = penX;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
        // For "a\n" the feed is at 1 and 1 + 1 is the size, so one line results.
        if (end == text.size() || end + 1 == text.size())
            break;
        start = end + 1;
    }
    hb_buffer_destroy(buffer);
    return layout;
}
