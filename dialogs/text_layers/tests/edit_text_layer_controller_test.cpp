// The text-layer controller: its preferences and their reset, the sizes it
// offers, and the font lists over a private font configuration.
#include "dialogs/text_layers/edit_text_layer_controller.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// A font configuration of our own, with only the DejaVu faces, so that the
// lists do not depend on the machine's other fonts. Set before the first
// font is touched: each test runs in its own process.
class TextLayerController : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, early enough for the font library to pick up
    // the variable when it first loads its configuration.
    static void SetUpTestSuite()
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string folder = tmp ? tmp : "/tmp";
        const std::string file = folder + "/text-layer-fonts.conf";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the variable points to it.
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                               "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n  <cachedir>"
                            << folder << "/fontconfig-cache</cachedir>\n</fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }
    ZnWinEditTextLayerController& controller()
    {
        return static_cast<ZnWinEditTextLayerController&>(ZnEditTextLayerController::instance());
    }
};

TEST_F(TextLayerController, DefaultsAndSizes)
{
    ZnEditTextLayerController& c = controller();
    EXPECT_EQ(c.fontSize(), 36.0f);
    EXPECT_FALSE(c.isBold() || c.isItalic() || c.isUnderlined() || c.isStruckOut());
    EXPECT_EQ(c.color().r, 0.0f);
    EXPECT_EQ(c.color().a, 1.0f);
    // The family depends on the fonts found, so the test asks for some name rather than a
    // particular one.
    EXPECT_GT(c.fontFamily().length(), 0u);
    EXPECT_EQ(c.fontSizes(),
              (std::vector<int>{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 96, 144, 288}));
    // Starting from 1 shows that the zeros below were written by the call.
    float w = 1, h = 1;
    c.getTextBoxSize(w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
}

TEST_F(TextLayerController, ResetKindEightResetsAllSevenOthersNone)
{
    ZnEditTextLayerController& c = controller();
    // Moves all seven preferences away from their defaults. It is repeated in each round, because
    // a reset in the round before would otherwise leave nothing to detect.
    auto change = [&] {
        c.setFontFamily(u"Changed");
        c.setFontSize(12);
        c.setBold(true);
        c.setItalic(true);
        c.setUnderlined(true);
        c.setStruckOut(true);
        c.setColor(1, 0, 0, 1);
    };
    // None of these contains bit 8: 1, 2 and 4 are other single bits and 7 is their sum.
    for (int kind : {1, 2, 4, 7}) {
        change();
        kyPreferenceResetEventHandler::notifyAll(kind);
        EXPECT_EQ(c.fontSize(), 12.0f) << kind;
        EXPECT_TRUE(c.isBold() && c.isItalic() && c.isUnderlined() && c.isStruckOut()) << kind;
        EXPECT_EQ(c.color().r, 1.0f) << kind;
        EXPECT_EQ(kyString::IString(c.fontFamily()).compare(u"Changed"), 0);
    }
    // 8 is the text bit alone, and 15 = 8 + 7 shows that it still counts among other bits.
    for (int kind : {8, 15}) {
        change();
        kyPreferenceResetEventHandler::notifyAll(kind);
        EXPECT_EQ(c.fontSize(), 36.0f) << kind;
        EXPECT_FALSE(c.isBold() || c.isItalic() || c.isUnderlined() || c.isStruckOut()) << kind;
        EXPECT_EQ(c.color().r, 0.0f) << kind;
        // Checked as "no longer the changed name", since the default family varies with the fonts
        // found.
        EXPECT_NE(kyString::IString(c.fontFamily()).compare(u"Changed"), 0);
    }
}

// The controller and the preference store share one value: the first half writes through the
// controller and reads the store, the second goes the other way.
TEST_F(TextLayerController, PreferencesAreTheLiveValues)
{
    controller().setFontSize(48);
    EXPECT_EQ(*kyUserPreferenceOf<kyFloatPreferenceTraits>::valueFor(u"Text Layer Font Size"), 48.0f);
    *kyUserPreferenceOf<kyBoolPreferenceTraits>::valueFor(u"Text Layer Font Is Italic") = true;
    EXPECT_TRUE(controller().isItalic());
}

TEST_F(TextLayerController, ResolveFontFamily)
{
    ZnWinEditTextLayerController& c = controller();
    // Matching ignores case and returns the installed spelling, not the one passed in.
    EXPECT_EQ(std::string(c.resolveFontFamily(u"dejavu serif").asUTF8()), "DejaVu Serif");
    EXPECT_EQ(std::string(c.resolveFontFamily(u"DejaVu Sans Mono").asUTF8()), "DejaVu Sans Mono");
    const std::string fallback = c.defaultFontFamily().asUTF8();
    // An unknown face falls back to the default family instead of an empty name.
    EXPECT_EQ(std::string(c.resolveFontFamily(u"No Such Face").asUTF8()), fallback);
}

TEST_F(TextLayerController, FontListsHaveEachNameOnceAndNoVerticalFaces)
{
    ZnWinEditTextLayerController& c = controller();
    // Copies the list, so the checks do not depend on what the controller does with its own
    // vector.
    const std::vector<kyString::IString> families = c.installedFontFamilies();
    ASSERT_FALSE(families.empty());
    for (size_t i = 0; i < families.size(); ++i) {
        EXPECT_NE(families[i][0], u'@');
        // Compares each pair once by starting after i, which finds duplicates even when they are
        // not neighbours.
        for (size_t j = i + 1; j < families.size(); ++j)
            EXPECT_NE(families[i].compare(families[j]), 0) << families[i].asUTF8();
    }
    w32::LOGFONTW sans = {};
    // Asks for the face in all character sets, the case in which one name can turn up several
    // times.
    sans.lfCharSet = w32::DEFAULT_CHARSET;
    std::u16string name = u"DejaVu Sans";
    // The structure was zeroed, so the 11 copied characters are already followed by a terminator.
    std::copy(name.begin(), name.end(), sans.lfFaceName);
    // Every character set the face covers is enumerated; each name is kept once.
    const std::vector<kyString::IString> faces = c.enumerateFonts(sans);
    ASSERT_FALSE(faces.empty());
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
            EXPECT_NE(faces[i].compare(faces[j]), 0);
}

}  // namespace
