/*
 * Turns a font description into a face ready for measuring and drawing, then shapes text and
 * renders glyphs with it. A description goes through fontconfig to a file and face index, which
 * openFace opens at one em size. Both steps are remembered in one process-wide FontSystem, built
 * on first use. shapeText gives glyph numbers and positions, and glyphImage gives the pixels for
 * those numbers. Nothing here takes a lock, though the maps change on lookups, so callers must
 * hold the layer's lock throughout.
 */
#include "platform/w32/text/font_face.h"

#include "foundation/strings/text_conversion.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace w32::detail {

// A font file's face fixed at one pixel size. The metrics, the shaper and the cached glyph images
// hold for that size alone, so the size of `face` must not be changed after openFace has set it.
struct FontFace {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    FontMetrics metrics;
    std::map<unsigned, GlyphImage> glyphs;

    ~FontFace()
    {
        // The shaper holds its own reference to the face, so the FreeType face goes away when both
        // references have been dropped.
        if (shaper)
            hb_font_destroy(shaper);
        if (face)
            FT_Done_Face(face);
    }
};

namespace {

// The Windows dialog and user-interface faces the program names, and the
// faces of the colour read-outs, given the one sans-serif face every test
// machine has.
constexpr const char* kFaceAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family" compare="eq"><string>MS Shell Dlg</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" compare="eq"><string>MS Shell Dlg 2</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" compare="eq"><string>Tahoma</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" compare="eq"><string>Segoe UI</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" compare="eq"><string>Arial</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" compare="eq"><string>Microsoft Sans Serif</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" compare="eq"><string>Impact</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans Condensed</string></edit>
  </match>
</fontconfig>
)";

struct FontSystem {
    FcConfig* config = nullptr;
    FT_Library library = nullptr;
    // Open faces by file, face index and pixel size; they live as long as the process.
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontFace>> faces;
    // What each description was matched to.
    std::map<std::tuple<std::u16string, LONG, LONG, bool>, FontFace*> matched;

    FontSystem()
    {
        // The usual configuration (FONTCONFIG_FILE picks another), then our aliases.
        config = FcInitLoadConfigAndFonts();
        // Parsed into the configuration already loaded, so the aliases add to the machine's own
        // rules instead of replacing them.
        if (config)
            FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFaceAliases), FcFalse);
        FT_Init_FreeType(&library);
    }
};

FontSystem& fonts()
{
    static FontSystem* system = new FontSystem;  // kept to the end: faces are shared by every context
    return *system;
}

std::string faceNameOf(const LOGFONTW& description)
{
    int length = 0;
    // A name may fill the whole array with no terminator, so the array size bounds the scan as
    // well.
    while (length < LF_FACESIZE && description.lfFaceName[length])
        ++length;
    if (length == 0)
        return "sans-serif";
    // A UTF-16 unit needs at most three bytes of UTF-8, so four per unit hold even a full-length
    // name.
    char utf8[4 * LF_FACESIZE];
    const unsigned written = kyString::wideToUTF8(description.lfFaceName, length, utf8, sizeof utf8, nullptr);
    return std::string(utf8, std::min<std::size_t>(written, sizeof utf8));
}

// The font file and face index fontconfig picks for a description.
bool matchFile(const LOGFONTW& description, std::string* file, int* index)
{
    FontSystem& system = fonts();
    if (!system.config)
        return false;
    FcPattern* pattern = FcPatternCreate();
    const std::string family = faceNameOf(description);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // FW_DONTCARE is 0, which the clamp below would turn into 1, the thinnest weight, so it is
    // read as normal first. The result is then converted to fontconfig's own scale, where 400
    // becomes 80.
    const int weight = description.lfWeight == FW_DONTCARE ? FW_NORMAL : description.lfWeight;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, description.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The aliases take effect here: a pattern asking for Tahoma leaves this call asking for DejaVu
    // Sans. Fontconfig expects both substitutions, in this order, before a match.
    FcConfigSubstitute(system.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(system.config, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* path = nullptr;
    // The path belongs to `match`, so it is copied into `file` before the pattern is destroyed. A
    // match that carries no index means face 0.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        *file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
        found = true;
    }
    if (match)
        FcPatternDestroy(match);
    return found;
}

int scaled(long fontUnits, int emSize, int unitsPerEm)
{
    // Rounds to the nearest whole number: 1901 units at em size 16 with 2048 units per em are
    // 14.85, giving 15.
    return static_cast<int>(std::lround(static_cast<double>(fontUnits) * emSize / unitsPerEm));
}

// A negative height is the em size, a positive one the cell (ascent plus descent).
int emSizeFor(FT_Face face, LONG height)
{
    if (height < 0)
        return static_cast<int>(-static_cast<std::int64_t>(height));
    // Height 0 asks for the default, taken here as a 16-pixel cell.
    const int cell = height == 0 ? 16 : height;
    const int units = face->units_per_EM ? face->units_per_EM : 2048;
    const long span = face->ascender - face->descender;
    // Solves cell = em * span / units for the em. With 2048 units per em, ascender 1901 and
    // descender -483, the span is 2384, and a 16-pixel cell gives 32768 / 2384 = 13.7, so em size
    // 14. A face with no usable span takes the cell height as its em size.
    return span > 0 ? std::max(1, scaled(static_cast<long>(cell) * units, 1, static_cast<int>(span))) : cell;
}

// Reads the scaled metrics of the face's current size, so the pixel size must be set before this
// is called.
FontMetrics measureFace(FT_Face face, int emSize)
{
    FontMetrics m;
    m.emSize = emSize;
    const FT_Size_Metrics& size = face->size->metrics;
    // FreeType gives these in 1/64 pixel; adding 63 before the shift rounds up, so 950 (14.84
    // pixels) becomes 15. The descender is negative below the baseline and is negated first to
    // give a positive depth.
    m.ascent = static_cast<int>((size.ascender + 63) >> 6);
    m.descent = static_cast<int>((-size.descender + 63) >> 6);
    m.maxWidth = static_cast<int>((size.max_advance + 63) >> 6);
    const int units = face->units_per_EM ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    m.averageWidth = os2 && os2->xAvgCharWidth > 0 ? scaled(os2->xAvgCharWidth, emSize, units) : emSize / 2;
    // Font files put the underline at a negative position, so the sign is turned to count
    // downwards. The minimum of 1 keeps the line off the baseline at small sizes.
    m.underlineOffset = std::max(1, scaled(-face->underline_position, emSize, units));
    m.lineThickness = std::max(1, scaled(face->underline_thickness, emSize, units));
    m.strikeoutOffset = os2 && os2->yStrikeoutPosition > 0 ? scaled(os2->yStrikeoutPosition, emSize, units)
                                                           : std::max(1, emSize * 3 / 10);
    return m;
}

// The em size depends on the face's own proportions, so the file is opened before the cache can be
// asked. The key holds the em size, not the height, so different heights that come to the same em
// size share one FontFace.
FontFace* openFace(const std::string& file, int index, LONG height)
{
    FontSystem& system = fonts();
    FT_Face face = nullptr;
    if (!system.library || FT_New_Face(system.library, file.c_str(), index, &face) != 0)
        return nullptr;
    const int emSize = std::clamp(emSizeFor(face, height), 1, 4096);
    // On a hit the face just opened is a duplicate and is closed again; on a miss the new empty
    // slot is filled at the end.
    auto& slot = system.faces[std::make_tuple(file, index, emSize)];
    if (slot) {
        FT_Done_Face(face);
        return slot.get();
    }
    auto opened = std::make_unique<FontFace>();
    opened->face = face;
    // Must come before the metrics are read and the shaper is made, as both take their scale from
    // the face's current size. Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emSize));
    opened->metrics = measureFace(face, emSize);
    opened->shaper = hb_ft_font_create_referenced(face);
    // Hinted advances, the whole pixels the glyph images are drawn at.
    hb_ft_font_set_load_flags(opened->shaper, FT_LOAD_DEFAULT);
    slot = std::move(opened);
    return slot.get();
}

}  // namespace

FontFace* fontFileFaceLocked(const std::string& file, int index, LONG height) { return openFace(file, index, height); }

FcConfig* fontConfigLocked() { return fonts().config; }

FT_Library fontLibraryLocked() { return fonts().library; }

FontFace* fontFaceLocked(const LOGFONTW& description)
{
    FontSystem& system = fonts();
    // These four fields are what matchFile and openFace use. Descriptions that differ elsewhere,
    // in underline for example, share one entry.
    const auto key =
        std::make_tuple(std::u16string(description.lfFaceName,
                                       std::find(description.lfFaceName, description.lfFaceName + LF_FACESIZE, u'\0')),
                        description.lfHeight, description.lfWeight, description.lfItalic != 0);
    const auto known = system.matched.find(key);
    if (known != system.matched.end())
        return known->second;
    std::string file;
    int index = 0;
    FontFace* face = matchFile(description, &file, &index) ? openFace(file, index, description.lfHeight) : nullptr;
    // A failure is stored as null too, so a description that found no font is not matched again.
    // The pointer is borrowed; `faces` owns the object.
    system.matched[key] = face;
    return face;
}

const FontMetrics& faceMetrics(const FontFace* face) { return face->metrics; }

TextRun shapeText(FontFace* face, const char16_t* text, int count)
{
    TextRun run;
    if (count <= 0)
        return run;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text), count, 0, count);
    // Direction, script and language are guessed from the text itself and apply to the whole run.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face->shaper, buffer, nullptr, 0);
    unsigned length = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &length);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    int x = 0, y = 0;
    run.glyphs.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
        // After shaping, `codepoint` holds a glyph index, not a character. The offsets shift this
        // one glyph, while the advances move the pen for those that follow.
        run.glyphs.push_back(PlacedGlyph{info[i].codepoint, static_cast<int>(info[i].cluster), x + position[i].x_offset,
                                         y + position[i].y_offset});
        x += position[i].x_advance;
        y += position[i].y_advance;
    }
    hb_buffer_destroy(buffer);
    // Rounds to the nearest pixel: 1000/64 is 15.6, and (1000 + 32) >> 6 gives 16.
    run.advance = (x + 32) >> 6;
    return run;
}

int textWidth(FontFace* face, const char16_t* text, int count) { return shapeText(face, text, count).advance; }

const GlyphImage& glyphImage(FontFace* face, unsigned glyph)
{
    const auto known = face->glyphs.find(glyph);
    if (known != face->glyphs.end())
        return known->second;
    // The entry exists before the glyph is loaded, so one that fails stays cached as an empty
    // image and is not tried again. Map entries do not move, so returned references survive later
    // insertions.
    GlyphImage& image = face->glyphs[glyph];
    if (FT_Load_Glyph(face->face, glyph, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return image;
    // The face has one glyph slot, overwritten by the next load, so the pixels are copied out. The
    // load flags match the shaper's, which keeps images and advances in step.
    const FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.coverage.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < image.width; ++x) {
            // Embedded bitmaps can hold one bit per pixel, leftmost pixel in the highest bit: x =
            // 10 reads bit 5 of byte 1. Such bits become 0 or 255 to match grayscale coverage.
            const unsigned char value =
                bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
            image.coverage[static_cast<std::size_t>(y * image.width + x)] = value;
        }
    }
    return image;
}

}  // namespace w32::detail
