/*
 * Turns a family name and style bits into an open font with its metrics, and tells which style
 * bits a family's installed faces imply. textFont has fontconfig pick a file, then opens it for
 * cairo through FreeType and for HarfBuzz; familyFaceStyles builds a sorted table from the
 * installed faces. Both keep their results in one process-wide cache under the lowercased family
 * name and hand out pointers or references into it. Later calls are answered from there, so an
 * answer once given does not change.
 */
#include "windows/drawing/text_fonts.h"

#include "platform/w32/core/user_state.h"
#include "platform/w32/text/font_families.h"
#include "platform/w32/text/installed_faces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

// A surrogate pair is joined before encoding: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600, written as the bytes F0 9F 98 80.
std::string utf8Of(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
    }
    return out;
}

// Makes the cache key. Only A to Z are lowered, so names that differ in the case of other letters
// get separate entries.
std::u16string folded(const std::u16string& name)
{
    std::u16string out = name;
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return out;
}

struct FontCache {
    FT_Library library = nullptr;
    // Keyed by folded family and the bold and italic bits. A null entry records that no font could
    // be opened.
    std::map<std::tuple<std::u16string, int>, std::unique_ptr<TextFont>> fonts;
    std::map<std::u16string, std::vector<FaceStyle>> faceStyles;
    FontCache() { FT_Init_FreeType(&library); }
};

// Kept to the end of the process: cairo faces and shapers are shared by
// every drawing image.
FontCache& cache()
{
    static FontCache* fonts = new FontCache;
    return *fonts;
}

// The file and face index fontconfig picks for a family and style, through
// the platform's configuration so that its face aliases apply.
bool matchFontFile(const std::u16string& family, int styleBits, std::string& file, int& index, bool& synthBold,
                   bool& synthItalic)
{
    // Held until return, so the configuration is used under the lock throughout.
    w32::detail::UserLock lock;
    FcConfig* config = w32::detail::fontConfigLocked();
    FcPattern* pattern = FcPatternCreate();
    const std::string name = family.empty() ? std::string("sans-serif") : utf8Of(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (styleBits & kTextBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (styleBits & kTextItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configuration's
    // rules and aliases, the second fills in what the pattern still lacks.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* path = nullptr;
    // These values stand when the match lacks a property, so a bold or italic request is then
    // synthesized.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    index = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    // The path belongs to the match, so it is copied before the pattern is destroyed.
    if (found)
        file = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FcPatternDestroy(match);
    // A family without the asked-for face is emboldened or slanted, as the
    // platform's text drawing does.
    synthBold = (styleBits & kTextBold) && weight < FC_WEIGHT_DEMIBOLD;
    synthItalic = (styleBits & kTextItalic) && slant == FC_SLANT_ROMAN;
    return found;
}

std::unique_ptr<TextFont> openFont(const std::u16string& family, int styleBits)
{
    std::string file;
    int index = 0;
    bool synthBold = false, synthItalic = false;
    if (!matchFontFile(family, styleBits, file, index, synthBold, synthItalic))
        return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(cache().library, file.c_str(), index, &ftFace) != 0)
        return nullptr;
    auto font = std::make_unique<TextFont>();
    font->file = file;
    font->face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // The FreeType face lives exactly as long as the cairo face.
    static const cairo_user_data_key_t kFaceKey = {};
    // Cairo does not take over a FreeType face given to it, so this callback closes it when the
    // cairo face is destroyed. The key is static because cairo identifies it by address.
    cairo_font_face_set_user_data(font->face, &kFaceKey, ftFace, [](void* face) { FT_Done_Face(FT_Face(face)); });
    unsigned synthesize = 0;
    if (synthBold)
        synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (synthItalic)
        synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesize)
        cairo_ft_font_face_set_synthesize(font->face, synthesize);

    // HarfBuzz objects are counted: the face keeps the blob and the font keeps the face, so the
    // local references are dropped at once. The index is the one FreeType opened, so glyph numbers
    // agree.
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    font->shaper = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    font->unitsPerEm = ftFace->units_per_EM ? ftFace->units_per_EM : 1000;
    // With the scale equal to the em, shaping results come out in font units, like the metrics
    // below.
    hb_font_set_scale(font->shaper, int(font->unitsPerEm), int(font->unitsPerEm));

    font->ascender = ftFace->ascender;
    // FreeType gives a descender below the baseline as negative; it is stored positive. Ascender
    // 1500, descender -500 and height 1900 give a line spacing of 2000, not 1900.
    font->descender = -ftFace->descender;
    font->lineSpacing = std::max<double>(ftFace->height, font->ascender + font->descender);
    font->underlinePosition = -ftFace->underline_position;
    // At least a twentieth of the em, so a face that states no thickness still gets a visible
    // line: 102.4 units at 2048.
    font->underlineThickness = std::max<double>(ftFace->underline_thickness, font->unitsPerEm / 20);
    // Measured upwards from the baseline, whereas the underline position above is positive
    // downwards.
    font->strikeoutPosition = font->unitsPerEm * 0.26;
    font->strikeoutThickness = font->underlineThickness;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2))) {
        // Position and size are taken together or not at all; a size of zero keeps the defaults.
        if (os2->yStrikeoutSize > 0) {
            font->strikeoutPosition = os2->yStrikeoutPosition;
            font->strikeoutThickness = os2->yStrikeoutSize;
        }
    }
    return font;
}

}  // namespace

const std::vector<FaceStyle>& familyFaceStyles(const std::u16string& family)
{
    auto known = cache().faceStyles.find(folded(family));
    if (known != cache().faceStyles.end())
        return known->second;
    std::vector<FaceStyle> table;
    {
        w32::detail::UserLock lock;
        for (const w32::detail::InstalledFace& face : w32::detail::installedFacesLocked()) {
            if (face.fontType != w32::TRUETYPE_FONTTYPE || !w32::detail::sameFaceName(face.family, family))
                continue;
            if (!face.fullName.empty() && face.fullName[0] == u'@')
                continue;
            FaceStyle style;
            style.fullName = face.fullName;
            // Only a weight of exactly 700 sets the bold bit.
            style.bits = (face.weight == 700 ? kTextBold : 0) | (face.italic ? kTextItalic : 0);
            table.push_back(style);
        }
    }
    // Sorting brings equal names together for unique, and also decides which face is first when
    // styleBitsFromTable falls back to it.
    std::sort(table.begin(), table.end(),
              [](const FaceStyle& a, const FaceStyle& b) { return a.fullName < b.fullName; });
    table.erase(std::unique(table.begin(), table.end(),
                            [](const FaceStyle& a, const FaceStyle& b) { return a.fullName == b.fullName; }),
                table.end());
    // An empty table is stored too, so an unknown family is not looked up again. Map entries do
    // not move, so the reference survives later insertions.
    return cache().faceStyles[folded(family)] = std::move(table);
}

// Names are compared exactly. For "Foo", a table with only "Foo Bold" gives 1; adding "Foo
// Regular" with no bits gives 0; "Foo Bold" and "Foo Italic" alone give 1, from the first.
int styleBitsFromTable(const std::vector<FaceStyle>& table, const std::u16string& name)
{
    if (table.empty())
        return 0;
    for (const FaceStyle& face : table)
        if (face.fullName == name)
            return face.bits;
    if (table.size() > 1)
        for (const FaceStyle& face : table)
            if (face.bits == 0)
                return 0;
    return table.front().bits;
}

int familyStyleBits(const std::u16string& family) { return styleBitsFromTable(familyFaceStyles(family), family); }

const TextFont* textFont(const std::u16string& family, int styleBits)
{
    // Underline and strike-out do not select a face: bold with underline, 5, shares the entry of
    // bold, 1.
    const int key = styleBits & (kTextBold | kTextItalic);
    auto& fonts = cache().fonts;
    auto found = fonts.find({folded(family), key});
    if (found != fonts.end())
        return found->second.get();
    std::unique_ptr<TextFont> font = openFont(family, key);
    if (!font && !family.empty())
        font = openFont(std::u16string(), key);
    // Read before the move below empties font.
    const TextFont* result = font.get();
    // Stored under the requested name even when the sans-serif face stood in or nothing opened, so
    // the search is not repeated.
    fonts[{folded(family), key}] = std::move(font);
    return result;
}
