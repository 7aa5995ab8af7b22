#include "windows/drawing/code_page_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

struct CodePage {
    int charset;
    const char* locale;
    // What iconv calls it. The symbol charset has no code page of its own:
    // its bytes are taken as Latin-1 so that every byte keeps its value.
    const char* iconvName;
};

// The Macintosh code pages that iconv lacks take the Windows code page of
// the same script, the nearest it offers.
const CodePage kCodePages[] = {
    {0, ".1252", "CP1252"},
    {2, ".42", "ISO-8859-1"},
    {77, ".10000", "MACINTOSH"},
    {78, ".10001", "CP932"},
    {79, ".10003", "CP949"},
    {80, ".10008", "CP936"},
    {81, ".10002", "CP950"},
    {83, ".10005", "CP1255"},
    {84, ".10004", "CP1256"},
    {85, ".10006", "CP1253"},
    {86, ".10081", "CP1254"},
    {87, ".10021", "CP874"},
    {88, ".10029", "MAC-CENTRALEUROPE"},
    {89, ".10007", "MAC-CYRILLIC"},
    {128, ".932", "CP932"},
    {129, ".949", "CP949"},
    {130, ".1361", "CP1361"},
    {134, ".936", "CP936"},
    {136, ".950", "CP950"},
    {161, ".1253", "CP1253"},
    {162, ".1254", "CP1254"},
    {163, ".1258", "CP1258"},
    {177, ".1255", "CP1255"},
    {178, ".1256", "CP1256"},
    {186, ".1257", "CP1257"},
    {204, ".1251", "CP1251"},
    {222, ".874", "CP874"},
    {238, ".1250", "CP1250"},
    {254, ".437", "CP437"},
    {255, ".850", "CP850"},
};

const CodePage* findCodePage(int charset)
{
    for (const CodePage& page : kCodePages)
        if (page.charset == charset)
            return &page;
    return nullptr;
}

// A charset without a code page uses the one the written RTF announces
// (\ansicpg1252), not whatever locale the process happens to run in.
const char* iconvName(int charset)
{
    const CodePage* page = findCodePage(charset);
    return page ? page->iconvName : "CP1252";
}

// UTF-16LE is what iconv is given and gives back: char16_t units in memory on
// this little-endian platform.
constexpr const char* kWide = "UTF-16LE";

}  // namespace

const char* codePageLocale(int charset)
{
    const CodePage* page = findCodePage(charset);
    return page ? page->locale : nullptr;
}

std::string textToCodePage(int charset, const std::u16string& text, bool* exact)
{
    *exact = false;
    iconv_t cd = iconv_open(iconvName(charset), kWide);
    if (cd == iconv_t(-1))
        return std::string();
    std::string out;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    size_t inLeft = text.size() * sizeof(char16_t);
    char buffer[256];
    bool failed = false;
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, size_t(dst - buffer));
        if (result == size_t(-1) && errno != E2BIG) {
            failed = true;
            break;
        }
        // iconv counts characters it replaced by a guess as irreversible.
        if (result != size_t(-1) && result > 0) {
            failed = true;
            break;
        }
    }
    if (!failed) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, size_t(dst - buffer));
    }
    iconv_close(cd);
    *exact = !failed;
    return out;
}

std::u16string codePageToText(int charset, const std::string& bytes)
{
    std::u16string out;
    iconv_t cd = iconv_open(kWide, iconvName(charset));
    if (cd == iconv_t(-1)) {
        out.assign(bytes.size(), u'\uFFFD');
        return out;
    }
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char16_t buffer[128];
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(buffer);
        size_t dstLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, size_t(reinterpret_cast<char16_t*>(dst) - buffer));
        if (result == size_t(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: one byte is lost, the rest read on.
            out.push_back(u'\uFFFD');
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
