#pragma once
// The fonts the drawing image writes with: a family name and style matched
// through the platform's fontconfig set-up (its face aliases included),
// opened once for cairo and HarfBuzz and kept for the process, so that no
// text operation enumerates the installed faces again.
#include <cairo.h>

#include <string>
#include <vector>

enum TextStyleBits { kTextBold = 1, kTextItalic = 2, kTextUnderline = 4, kTextStrikeOut = 8 };

// Style bits that the installed faces of a family add to a request: the
// face-style table of a family, read once from the installed faces and kept.
// Bit 1 bold, 2 italic, 4 underline, 8 strike-out.
int familyStyleBits(const std::u16string& family);

// The full face names of the family's installed TrueType faces, with the
// style bits each stands for; "@" faces are left out. The table is kept
// for the process: each text operation reads it, none copies it.
struct FaceStyle {
    std::u16string fullName;
    int bits = 0;
};
const std::vector<FaceStyle>& familyFaceStyles(const std::u16string& family);

// The bits the table gives a requested name (the rule of the face-style
// table: the named face, else none when the table is mixed, else the first).
int styleBitsFromTable(const std::vector<FaceStyle>& table, const std::u16string& name);

struct TextFont {
    cairo_font_face_t* face = nullptr;   // owned by the cache
    struct hb_font_t* shaper = nullptr;  // at the face's units; scaled per use
    double unitsPerEm = 1000;
    // In font units: the line spacing (ascender + descender + gap), the
    // ascender and descender (both positive), and the decorations.
    double ascender = 0, descender = 0, lineSpacing = 0;
    double underlinePosition = 0, underlineThickness = 0, strikeoutPosition = 0, strikeoutThickness = 0;
    std::string file;  // the font file, for outside checks
};

// The font for a family and the style bits bold and italic; an empty or
// unknown family gives the sans-serif face. Null only when no font exists.
const TextFont* textFont(const std::u16string& family, int styleBits);

// Screen resolution for point sizes: Xft.dpi is not read here, 96.
constexpr double kScreenDpi = 96.0;
inline double pointsToPixels(double points) { return points * kScreenDpi / 72.0; }
