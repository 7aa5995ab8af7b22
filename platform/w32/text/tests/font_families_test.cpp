/*
 * Checks which faces EnumFontFamiliesExW reports for a face name and a character set, in a font
 * folder the test chooses. A test passes the address of a Listing through the LPARAM to collect,
 * which copies what it is given and answers whether the listing goes on. The expectations then run
 * on those copies once the call has returned. A result of 0 means refused or stopped by the
 * callback, so an empty listing with result 1 is a proper answer.
 */
#include "platform/w32/text/tests/font_pinning.h"

#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace w32;

namespace {

// Set during static initialisation, so the fontconfig variable is in place before a test uses a
// font.
const bool kFontsPinned = pinTestFonts();

// Holds copies of the strings and metrics, so nothing here depends on the callback's pointers
// after it returns.
struct Seen {
    std::u16string face;
    std::u16string fullName;
    std::u16string script;
    LONG weight;
    bool italic;
    BYTE charset;
    DWORD fontType;
    NEWTEXTMETRICEXW metrics;
};

struct Listing {
    std::vector<Seen> seen;
    int stopAfter = -1;  // answer 0 once this many were seen
    // Any value but 0 lets the listing go on; the last answer becomes the listing's result.
    int answer = 1;
};

int collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data)
{
    auto* listing = reinterpret_cast<Listing*>(data);
    // elfLogFont is the first member of ENUMLOGFONTEXW, so the same pointer also reaches the full
    // name and the script.
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    listing->seen.push_back(Seen{full->elfLogFont.lfFaceName, full->elfFullName, full->elfScript, font->lfWeight,
                                 font->lfItalic != 0, font->lfCharSet, fontType,
                                 *reinterpret_cast<const NEWTEXTMETRICEXW*>(metrics)});
    // Tested after the push, so the entry that reaches the limit is kept: with stopAfter 1 the
    // first call stores one entry and answers 0. A negative limit never stops.
    if (listing->stopAfter >= 0 && static_cast<int>(listing->seen.size()) >= listing->stopAfter)
        return 0;
    return listing->answer;
}

struct FontListing : ::testing::Test {
    HDC dc = nullptr;
    FontListing()
    {
        // EXPECT, because the fatal ASSERT form cannot be used in a constructor.
        EXPECT_TRUE(kFontsPinned);
        dc = CreateCompatibleDC(nullptr);
    }
    ~FontListing() override { DeleteDC(dc); }

    int list(const char16_t* face, BYTE charset, Listing* listing)
    {
        LOGFONTW filter{};
        filter.lfCharSet = charset;
        std::u16string name(face);
        // The name must be shorter than LF_FACESIZE, so that the zeroed filter still ends it with
        // a null. An empty name copies nothing and asks for one entry per family.
        std::copy(name.begin(), name.end(), filter.lfFaceName);
        return EnumFontFamiliesExW(dc, &filter, collect, reinterpret_cast<LPARAM>(listing), 0);
    }
};

TEST_F(FontListing, AFaceNameListsEveryStyleOfThatFamilyInEveryCharacterSet)
{
    Listing listing;
    // The odd casing shows that the lookup ignores case, while the entries carry the font's own
    // spelling.
    EXPECT_EQ(list(u"dejavu SANS", DEFAULT_CHARSET, &listing), 1);
    std::map<std::u16string, std::pair<LONG, bool>> styles;
    std::set<std::pair<std::u16string, BYTE>> entries;
    for (const Seen& s : listing.seen) {
        EXPECT_EQ(s.face, u"DejaVu Sans");
        EXPECT_EQ(s.fontType, TRUETYPE_FONTTYPE);
        // A style comes back once for each character set it covers, so only the pair of name and
        // set must be unique.
        EXPECT_TRUE(entries.emplace(s.fullName, s.charset).second) << "listed twice";
        // Later character sets overwrite the same key, leaving one map entry per style.
        styles[s.fullName] = {s.weight, s.italic};
        EXPECT_EQ(s.metrics.ntmTm.ntmSizeEM, 2048u);
        EXPECT_EQ(s.metrics.ntmTm.tmCharSet, s.charset);
        EXPECT_EQ((s.metrics.ntmTm.ntmFlags & NTM_BOLD) != 0, s.weight == FW_BOLD);
        EXPECT_EQ((s.metrics.ntmTm.ntmFlags & NTM_ITALIC) != 0, s.italic);
        EXPECT_GT(s.metrics.ntmTm.tmHeight, 0);
        if (s.charset == ANSI_CHARSET) {
            EXPECT_EQ(s.script, u"Western");
        }
    }
    // The condensed and light faces are families of their own, as GDI names them.
    const std::map<std::u16string, std::pair<LONG, bool>> expected{{u"DejaVu Sans", {400, false}},
                                                                   {u"DejaVu Sans Bold", {700, false}},
                                                                   {u"DejaVu Sans Oblique", {400, true}},
                                                                   {u"DejaVu Sans Bold Oblique", {700, true}}};
    EXPECT_EQ(styles, expected);
    for (BYTE charset : {ANSI_CHARSET, EASTEUROPE_CHARSET, RUSSIAN_CHARSET, GREEK_CHARSET})
        EXPECT_TRUE(entries.count({u"DejaVu Sans Bold", charset})) << int(charset);
}

TEST_F(FontListing, ACharacterSetListsOnlyFacesThatCoverIt)
{
    Listing cyrillic;
    list(u"DejaVu Serif", RUSSIAN_CHARSET, &cyrillic);
    ASSERT_EQ(cyrillic.seen.size(), 4u);
    for (const Seen& s : cyrillic.seen) {
        EXPECT_EQ(s.charset, RUSSIAN_CHARSET);
        EXPECT_EQ(s.script, u"Cyrillic");
    }
    Listing japanese;
    // No callback ran, yet the result is 1: a family without that character set is no error.
    EXPECT_EQ(list(u"DejaVu Serif", SHIFTJIS_CHARSET, &japanese), 1);
    EXPECT_TRUE(japanese.seen.empty());
}

TEST_F(FontListing, NoFaceNameListsOneRegularFacePerFamily)
{
    Listing listing;
    list(u"", ANSI_CHARSET, &listing);
    std::map<std::u16string, std::u16string> families;
    for (const Seen& s : listing.seen)
        EXPECT_TRUE(families.emplace(s.face, s.fullName).second) << "family listed twice";
    // A family that was not listed would give an empty string here and fail the comparison.
    EXPECT_EQ(families[u"DejaVu Sans"], u"DejaVu Sans");
    EXPECT_EQ(families[u"DejaVu Serif"], u"DejaVu Serif");
    EXPECT_EQ(families[u"DejaVu Sans Mono"], u"DejaVu Sans Mono");
    EXPECT_EQ(families.count(u"DejaVu Sans Condensed"), 1u);
}

TEST_F(FontListing, TheCallbacksAnswerStopsTheListingAndIsReturned)
{
    Listing stopped;
    stopped.stopAfter = 1;
    EXPECT_EQ(list(u"DejaVu Sans", DEFAULT_CHARSET, &stopped), 0);
    EXPECT_EQ(stopped.seen.size(), 1u);

    Listing all;
    all.answer = 7;
    EXPECT_EQ(list(u"DejaVu Sans Mono", ANSI_CHARSET, &all), 7);
    // Four styles in one character set make four entries, so the answer 7 did not cut the listing
    // short.
    EXPECT_EQ(all.seen.size(), 4u);
}

TEST_F(FontListing, NamesThatAreNoInstalledFamilyListNothing)
{
    // "Arial" only stands in for another face when a font is matched.
    for (const char16_t* name : {u"Arial", u"No Such Face", u"DejaVu"}) {
        Listing listing;
        EXPECT_EQ(list(name, DEFAULT_CHARSET, &listing), 1);
        EXPECT_TRUE(listing.seen.empty());
    }
}

TEST_F(FontListing, BadArgumentsAreRefused)
{
    LOGFONTW filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    Listing listing;
    const LPARAM data = reinterpret_cast<LPARAM>(&listing);
    EXPECT_EQ(EnumFontFamiliesExW(nullptr, &filter, collect, data, 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(dc, nullptr, collect, data, 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(dc, &filter, nullptr, data, 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(dc, &filter, collect, data, 1), 0);
    // The calls share one listing, so its being empty shows that none of them reached the
    // callback.
    EXPECT_TRUE(listing.seen.empty());
}

}  // namespace
