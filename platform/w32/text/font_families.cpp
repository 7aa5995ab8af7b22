/*
 * Lists installed faces to a callback in GDI's structures. With the lock held, EnumFontFamiliesExW
 * checks its arguments and selectFaces picks the faces, has describe fill in each one once, and
 * makes a copy per character set through inCharset. The lock is then released and the callback
 * walks the finished list. The entries are full copies, so the walk touches no shared font state.
 */
#include "platform/w32/text/font_families.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/gdi_state.h"
#include "platform/w32/text/installed_faces.h"
#include "platform/w32/text/text_drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace w32 {

using namespace detail;

// describe copies a TEXTMETRICW over the start of this structure, and the callback receives it as
// a TEXTMETRICW pointer. Both need matching offsets and `ntmFlags` starting exactly where the text
// metrics end, padding included.
static_assert(offsetof(NEWTEXTMETRICW, tmCharSet) == offsetof(TEXTMETRICW, tmCharSet) &&
                  offsetof(NEWTEXTMETRICW, ntmFlags) == sizeof(TEXTMETRICW),
              "the listing's metrics begin with the text metrics");

namespace {

// Listed faces are described at this cell height.
constexpr LONG kListedCellHeight = 16;
// How GDI describes an outline font it lists.
constexpr BYTE kStrokePrecision = 3;
constexpr BYTE kStrokeClipping = 2;
constexpr BYTE kDraftQuality = 1;
// Text metrics' pitch bits: the "fixed pitch" bit marks a variable-pitch font.
constexpr BYTE kVariablePitchBit = 0x01;
constexpr BYTE kVectorBit = 0x02;
constexpr BYTE kTrueTypeBit = 0x04;
// The LOGFONTW pitch value, where 1 does mean fixed: the opposite sense of the equal-valued
// metrics bit above.
constexpr BYTE kFixedPitch = 1;

const char16_t* scriptName(BYTE charset)
{
    switch (charset) {
    case ANSI_CHARSET:
        return u"Western";
    case EASTEUROPE_CHARSET:
        return u"Central European";
    case RUSSIAN_CHARSET:
        return u"Cyrillic";
    case GREEK_CHARSET:
        return u"Greek";
    case TURKISH_CHARSET:
        return u"Turkish";
    case HEBREW_CHARSET:
        return u"Hebrew";
    case ARABIC_CHARSET:
        return u"Arabic";
    case BALTIC_CHARSET:
        return u"Baltic";
    case VIETNAMESE_CHARSET:
        return u"Vietnamese";
    case THAI_CHARSET:
        return u"Thai";
    case SHIFTJIS_CHARSET:
        return u"Japanese";
    case GB2312_CHARSET:
        return u"CHINESE_GB2312";
    case HANGUL_CHARSET:
        return u"Hangul";
    case CHINESEBIG5_CHARSET:
        return u"CHINESE_BIG5";
    case JOHAB_CHARSET:
        return u"Hangul(Johab)";
    case SYMBOL_CHARSET:
        return u"Symbol";
    default:
        return u"";
    }
}

// Cuts a name that is too long and always ends it with a zero: an array of 64 keeps at most 63
// units.
template <std::size_t N>
void copyName(WCHAR (&to)[N], const std::u16string& from)
{
    const std::size_t count = std::min(from.size(), N - 1);
    std::copy_n(from.begin(), count, to);
    to[count] = 0;
}

// Value-initialised, so whatever describe leaves unset reaches the callback as zero.
struct Listed {
    ENUMLOGFONTEXW font{};
    NEWTEXTMETRICEXW metrics{};
    DWORD fontType = 0;
};

// A face as listed, before its character set is filled in.
Listed describe(const InstalledFace& face)
{
    Listed entry;
    LOGFONTW& lf = entry.font.elfLogFont;
    lf.lfWeight = face.weight;
    lf.lfItalic = face.italic ? 1 : 0;
    lf.lfOutPrecision = kStrokePrecision;
    lf.lfClipPrecision = kStrokeClipping;
    lf.lfQuality = kDraftQuality;
    lf.lfPitchAndFamily = face.fixedPitch ? kFixedPitch : VARIABLE_PITCH;
    copyName(lf.lfFaceName, face.family);
    copyName(entry.font.elfFullName, face.fullName);
    copyName(entry.font.elfStyle, face.style);

    TEXTMETRICW tm{};
    // A face that cannot be opened is still listed, with zero height and width; its names, flags
    // and design sizes come from the scan.
    if (FontFace* opened = fontFileFaceLocked(face.file, face.index, kListedCellHeight)) {
        tm = describeMetrics(faceMetrics(opened), lf);
        lf.lfHeight = tm.tmHeight;
        lf.lfWidth = tm.tmAveCharWidth;
    }
    // Set after describeMetrics so that these bits stand. A variable-pitch TrueType face gets 1 +
    // 2 + 4 = 7, a fixed-pitch one 6.
    tm.tmPitchAndFamily = static_cast<BYTE>((face.fixedPitch ? 0 : kVariablePitchBit) |
                                            (face.fontType == RASTER_FONTTYPE ? 0 : kVectorBit) |
                                            (face.fontType == TRUETYPE_FONTTYPE ? kTrueTypeBit : 0));
    NEWTEXTMETRICW& ntm = entry.metrics.ntmTm;
    // Fills the fields up to `ntmFlags`, so `tm` must be complete by now; the outline font's own
    // fields follow below.
    std::memcpy(&ntm, &tm, sizeof tm);
    // Bold italic faces carry both flags, and regular means neither. A weight of 600 is below
    // FW_BOLD (700), so an upright face of that weight counts as regular.
    ntm.ntmFlags = face.outlineFlags | (face.italic ? NTM_ITALIC : 0) | (face.weight >= FW_BOLD ? NTM_BOLD : 0) |
                   (!face.italic && face.weight < FW_BOLD ? NTM_REGULAR : 0);
    ntm.ntmSizeEM = face.unitsPerEm;
    ntm.ntmCellHeight = face.designCellHeight;
    ntm.ntmAvgWidth = face.designAverageWidth;
    std::copy_n(face.unicodeRanges, 4, entry.metrics.ntmFontSig.fsUsb);
    std::copy_n(face.codePages, 2, entry.metrics.ntmFontSig.fsCsb);
    entry.fontType = face.fontType;
    return entry;
}

// Takes its entry by value, so one description serves all of a face's character sets. The set is
// written to both structures, which must agree.
Listed inCharset(Listed entry, BYTE charset)
{
    entry.font.elfLogFont.lfCharSet = charset;
    entry.metrics.ntmTm.tmCharSet = charset;
    copyName(entry.font.elfScript, scriptName(charset));
    return entry;
}

// The faces a filter selects, in listing order. Without a face name each
// family shows one face: its most regular one.
std::vector<Listed> selectFaces(const LOGFONTW& filter)
{
    const std::u16string wantedName(filter.lfFaceName,
                                    std::find(filter.lfFaceName, filter.lfFaceName + LF_FACESIZE, u'\0'));
    const std::vector<InstalledFace>& faces = installedFacesLocked();
    std::vector<const InstalledFace*> chosen;
    for (const InstalledFace& face : faces) {
        if (!wantedName.empty()) {
            if (sameFaceName(face.family, wantedName))
                chosen.push_back(&face);
            continue;
        }
        // The italic penalty outweighs the weight difference for weights up to 1000: an upright
        // 900 scores 500 and beats an italic 400 at 1000.
        auto distance = [](const InstalledFace* f) { return std::abs(f->weight - FW_NORMAL) + (f->italic ? 1000 : 0); };
        // Looking at the last choice alone is enough because the installed faces are sorted by
        // family, which puts a family's faces side by side. On a tie the earlier, lighter face
        // stays: 300 wins over 500.
        if (!chosen.empty() && chosen.back()->family == face.family) {
            if (distance(&face) < distance(chosen.back()))
                chosen.back() = &face;
            continue;
        }
        chosen.push_back(&face);
    }
    std::vector<Listed> listed;
    for (const InstalledFace* face : chosen) {
        const Listed described = describe(*face);
        for (BYTE charset : face->charsets)
            if (filter.lfCharSet == DEFAULT_CHARSET || filter.lfCharSet == charset)
                listed.push_back(inCharset(described, charset));
    }
    return listed;
}

}  // namespace

int EnumFontFamiliesExW(HDC hdc, const LOGFONTW* filter, FONTENUMPROCW callback, LPARAM data, DWORD flags)
{
    std::vector<Listed> listed;
    {
        UserLock lock;
        // The context is checked for existence and plays no other part in the listing. It comes
        // first, so a bad handle is the error reported even when other arguments are bad too.
        if (!findDc(hdc)) {
            setLastErrorCode(ERROR_INVALID_HANDLE);
            return 0;
        }
        if (!filter || !callback || flags != 0) {
            setLastErrorCode(ERROR_INVALID_PARAMETER);
            return 0;
        }
        listed = selectFaces(*filter);
    }
    // The callback runs without the lock: it may draw or list again.
    int answer = 1;
    for (const Listed& entry : listed) {
        // Each pointer leads to the first member of a larger structure, so the callback can cast
        // them to ENUMLOGFONTEXW and NEWTEXTMETRICEXW to read the rest. They point into `listed`,
        // which is gone once this function returns.
        answer = callback(&entry.font.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&entry.metrics), entry.fontType,
                          data);
        if (answer == 0)
            break;
    }
    return answer;
}

}  // namespace w32
