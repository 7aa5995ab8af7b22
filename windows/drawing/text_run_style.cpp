/*
 * Fills the paint core's style record from separate arguments, storing each flag as 1 or 0 at its
 * TextRunFlag index.
 */
#include "windows/drawing/text_run_style.h"

TextRunStyle makeTextRunStyle(const char* fontName, float size, const kyColorRGBA& color, bool bold, bool italic,
                              bool underline, bool strikeOut, int charset)
{
    TextRunStyle style;
    style.SetFontName(fontName ? fontName : "Arial");
    style.fontSize = size;
    style.color = color;
    style.styleFlags[kRunBold] = bold ? 1 : 0;
    style.styleFlags[kRunItalic] = italic ? 1 : 0;
    style.styleFlags[kRunUnderline] = underline ? 1 : 0;
    style.styleFlags[kRunStrikeOut] = strikeOut ? 1 : 0;
    // The charset travels in styleValue, where runCharset reads it back.
    style.styleValue = charset;
    return style;
}
