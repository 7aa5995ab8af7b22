#pragma once
// Fonts as the text calls use them: a LOGFONTW matched through fontconfig to
// a font file, opened by FreeType at the pixel size the description asks
// for, text shaped by HarfBuzz into glyphs, and glyphs rendered as grayscale
// coverage. Everything here is guarded by the layer's lock.

#include "platform/w32/gdi/gdi_types.h"

#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct FT_LibraryRec_* FT_Library;

namespace w32::detail {

struct FontFace;

// Whole pixels, as the text metrics report them.
struct FontMetrics {
    int emSize = 0;
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int underlineOffset = 0;  // below the baseline
    int strikeoutOffset = 0;  // above the baseline
    int lineThickness = 1;
};

struct PlacedGlyph {
    unsigned glyph = 0;
    int cluster = 0;  // the first UTF-16 unit it draws
    int x = 0;        // from the run's origin, 1/64 pixel
    int y = 0;        // upwards, 1/64 pixel
};

struct TextRun {
    std::vector<PlacedGlyph> glyphs;
    int advance = 0;  // whole pixels
};

// Rows top-down; left and top place the image relative to the pen position
// on the baseline (top counts upwards).
struct GlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
};

// The face a description selects; null only when no font file exists at all.
FontFace* fontFaceLocked(const LOGFONTW& description);
// One face of a font file at a LOGFONTW height; null when it cannot be opened.
FontFace* fontFileFaceLocked(const std::string& file, int index, LONG height);
// Where every face comes from: the fonts fontconfig knows (our face aliases
// added), opened by one FreeType library. Either may be null.
FcConfig* fontConfigLocked();
FT_Library fontLibraryLocked();
const FontMetrics& faceMetrics(const FontFace* face);
TextRun shapeText(FontFace* face, const char16_t* text, int count);
int textWidth(FontFace* face, const char16_t* text, int count);
const GlyphImage& glyphImage(FontFace* face, unsigned glyph);

}  // namespace w32::detail
