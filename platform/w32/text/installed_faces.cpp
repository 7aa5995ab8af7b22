#include "platform/w32/text/installed_faces.h"

#include "platform/w32/text/font_families.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>

namespace w32::detail {

namespace {

// Name table entries: family, style and full name.
constexpr FT_UShort kFamilyName = 1;
constexpr FT_UShort kStyleName = 2;
constexpr FT_UShort kFullName = 4;
constexpr FT_UShort kUsEnglish = 0x0409;

// A thread takes part in the scan for every so many files.
constexpr size_t kFilesPerThread = 16;

// The character set each OS/2 code-page bit stands for (bits 0-31).
constexpr std::pair<int, BYTE> kCodePageCharsets[] = {
    {0, ANSI_CHARSET},       {1, EASTEUROPE_CHARSET},   {2, RUSSIAN_CHARSET},   {3, GREEK_CHARSET},
    {4, TURKISH_CHARSET},    {5, HEBREW_CHARSET},       {6, ARABIC_CHARSET},    {7, BALTIC_CHARSET},
    {8, VIETNAMESE_CHARSET}, {16, THAI_CHARSET},        {17, SHIFTJIS_CHARSET}, {18, GB2312_CHARSET},
    {19, HANGUL_CHARSET},    {20, CHINESEBIG5_CHARSET}, {21, JOHAB_CHARSET},    {31, SYMBOL_CHARSET},
};

// A name from the Microsoft platform's Unicode entries (UTF-16 big-endian),
// US English preferred; empty when the font has none.
std::u16string tableName(FT_Face face, FT_UShort wanted)
{
    std::u16string found;
    bool english = false;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count && !english; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != wanted ||
            name.platform_id != TT_PLATFORM_MICROSOFT)
            continue;
        if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_UCS_4 &&
            name.encoding_id != TT_MS_ID_SYMBOL_CS)
            continue;
        if (!found.empty() && name.language_id != kUsEnglish)
            continue;
        found.clear();
        for (FT_UInt b = 0; b + 1 < name.string_len; b += 2)
            found.push_back(static_cast<char16_t>(name.string[b] << 8 | name.string[b + 1]));
        english = name.language_id == kUsEnglish;
    }
    return found;
}

std::u16string widened(const char* text)
{
    std::u16string wide;
    for (const char* c = text ? text : ""; *c; ++c)
        wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

bool hasTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

void describeOutlines(FT_Face face, InstalledFace* d)
{
    if (!FT_IS_SCALABLE(face)) {
        d->fontType = RASTER_FONTTYPE;
    } else if (FT_IS_SFNT(face) && hasTable(face, TTAG_glyf)) {
        d->fontType = TRUETYPE_FONTTYPE;
        d->outlineFlags = NTM_TT_OPENTYPE;
    } else if (FT_IS_SFNT(face)) {
        d->outlineFlags = NTM_PS_OPENTYPE;  // PostScript outlines in an OpenType file
    } else {
        d->outlineFlags = NTM_TYPE1;
    }
}

void describeStyle(FT_Face face, InstalledFace* d)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    d->weight = os2 && os2->usWeightClass ? os2->usWeightClass : (face->style_flags & FT_STYLE_FLAG_BOLD ? 700 : 400);
    d->italic = os2 ? (os2->fsSelection & 1) != 0 : (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    d->fixedPitch = post ? post->isFixedPitch != 0 : FT_IS_FIXED_WIDTH(face);
    if (os2 && os2->version >= 1) {
        d->codePages[0] = static_cast<DWORD>(os2->ulCodePageRange1);
        d->codePages[1] = static_cast<DWORD>(os2->ulCodePageRange2);
    }
    if (os2) {
        d->unicodeRanges[0] = static_cast<DWORD>(os2->ulUnicodeRange1);
        d->unicodeRanges[1] = static_cast<DWORD>(os2->ulUnicodeRange2);
        d->unicodeRanges[2] = static_cast<DWORD>(os2->ulUnicodeRange3);
        d->unicodeRanges[3] = static_cast<DWORD>(os2->ulUnicodeRange4);
    }
    for (const auto& [bit, charset] : kCodePageCharsets)
        if (d->codePages[0] & (1u << bit))
            d->charsets.push_back(charset);
    // A font that states no code page still writes Western text.
    if (d->charsets.empty())
        d->charsets.push_back(ANSI_CHARSET);
    d->unitsPerEm = face->units_per_EM;
    d->designCellHeight = static_cast<unsigned>(std::max(0, face->ascender - face->descender));
    d->designAverageWidth = os2 && os2->xAvgCharWidth > 0 ? static_cast<unsigned>(os2->xAvgCharWidth) : 0;
}

bool describeFace(FT_Library library, const std::string& file, int index, InstalledFace* d)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0)
        return false;
    d->family = tableName(face, kFamilyName);
    d->style = tableName(face, kStyleName);
    d->fullName = tableName(face, kFullName);
    if (d->family.empty())
        d->family = widened(face->family_name);
    if (d->style.empty())
        d->style = widened(face->style_name);
    if (d->fullName.empty())
        d->fullName = d->style == u"Regular" || d->style.empty() ? d->family : d->family + u" " + d->style;
    describeOutlines(face, d);
    describeStyle(face, d);
    d->file = file;
    d->index = index;
    FT_Done_Face(face);
    return !d->family.empty();
}

// The font files fontconfig lists, in its order.
std::vector<std::pair<std::string, int>> listedFiles(FcConfig* config)
{
    std::vector<std::pair<std::string, int>> files;
    FcPattern* everything = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* listed = FcFontList(config, everything, wanted);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(everything);
    for (int i = 0; listed && i < listed->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(listed->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        if (FcPatternGetInteger(listed->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        files.emplace_back(reinterpret_cast<const char*>(file), index);
    }
    if (listed)
        FcFontSetDestroy(listed);
    return files;
}

// One listed file's description, made by whichever thread took it.
struct Described {
    InstalledFace face;
    bool ok = false;
};

// Describes files taken in turn from `next` with a FreeType library of its
// own (one library is not to be used by two threads at once). A thread whose
// library cannot start takes nothing: the others and the caller take the rest.
void describeInTurn(const std::vector<std::pair<std::string, int>>& files, std::vector<Described>& out,
                    std::atomic<size_t>& next)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    for (size_t i = next++; i < files.size(); i = next++)
        out[i].ok = describeFace(library, files[i].first, files[i].second, &out[i].face);
    FT_Done_FreeType(library);
}

// Opening every installed font is most of a first text measurement, so the
// files are described on several threads; the list is then put together in
// fontconfig's order, as one thread would.
std::vector<InstalledFace> scanFaces(int threads, size_t filesPerThread)
{
    std::vector<InstalledFace> faces;
    FcConfig* config = fontConfigLocked();
    FT_Library library = fontLibraryLocked();
    if (!config || !library)
        return faces;
    const std::vector<std::pair<std::string, int>> files = listedFiles(config);
    std::vector<Described> described(files.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads && size_t(t) * filesPerThread < files.size(); ++t) {
        try {
            helpers.emplace_back(describeInTurn, std::cref(files), std::ref(described), std::ref(next));
        } catch (const std::system_error&) {
            break;  // the threads that started and this one do the rest
        }
    }
    for (size_t i = next++; i < files.size(); i = next++)
        described[i].ok = describeFace(library, files[i].first, files[i].second, &described[i].face);
    for (std::thread& helper : helpers)
        helper.join();
    std::set<std::tuple<std::u16string, std::u16string>> seen;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!described[i].ok)
            continue;
        InstalledFace& face = described[i].face;
        // The same font installed twice (or in two formats) is listed once.
        if (seen.emplace(face.family, face.fullName).second)
            faces.push_back(std::move(face));
    }
    std::sort(faces.begin(), faces.end(), [](const InstalledFace& a, const InstalledFace& b) {
        return std::tie(a.family, a.weight, a.italic, a.fullName) < std::tie(b.family, b.weight, b.italic, b.fullName);
    });
    return faces;
}

// Capitals of ASCII and Latin-1 to small letters, whatever the locale.
char16_t folded(char16_t c)
{
    const bool capital = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return capital ? static_cast<char16_t>(c + 32) : c;
}

}  // namespace

std::vector<InstalledFace> scanInstalledFacesLocked(int threads) { return scanFaces(threads, 1); }

const std::vector<InstalledFace>& installedFacesLocked()
{
    static const std::vector<InstalledFace>* faces = new std::vector<InstalledFace>(
        scanFaces(int(std::min(4u, std::thread::hardware_concurrency())), kFilesPerThread));
    return *faces;
}

bool sameFaceName(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

}  // namespace w32::detail
