// The window's numbers and names: slider positions and edit texts through
// the controller's clamps, up-down steps, generic slider scales, tick marks,
// the export name and the off-screen fallback place.
#include "brush_editor/editor/brush_editor_dialog_model.h"
#include "brush_editor/editor/tests/editor_fixture.h"

#include <clocale>
#include <cstdlib>
#include <string>

using kyString::IString;

namespace {

// A std::string lets the checks compare and print the characters.
std::string text(const IString& s) { return s.asUTF8(); }

}  // namespace

// A number passes from the control to a value, through the setter's clamp and back to a position
// or text, so what is shown is the accepted value, not the entered one.
TEST_F(EditorTest, SliderPositionsAndTypedNumbersGoThroughTheSettersAndShowAsTheBoxShowsThem)
{
    edit(customBrush(2, 80));
    const ZnBrushValueRow& size = rowOf(ZnBrushValueField::MaxRadius);
    // The size row has ten positions per unit, so position 537 is 53.7, and the shown value must
    // lead back to 537.
    editor->setMaxRadius(sliderValue(537, size.perUnit));
    EXPECT_FLOAT_EQ(editor->current().paint.maxRadius, 53.7f);
    EXPECT_EQ(sliderPosition(editor->shown["MaxRadius"], size.perUnit), 537);
    EXPECT_EQ(text(valueText(editor->shown["MaxRadius"], size.places, u'.')), "53.7");
    EXPECT_EQ(text(valueText(editor->shown["MaxRadius"], size.places, u',')), "53,7");

    // The typed 300 is cut to 255 by the setter, and the text still carries its one decimal place.
    editor->setMaxRadius(parseValueText(IString(u"300"), u'.'));
    EXPECT_EQ(text(valueText(editor->shown["MaxRadius"], size.places, u'.')), "255.0");

    // Up-down: the box's number minus delta × step; "up" is delta -1.
    const ZnBrushValueRow& angle = *rowOfUpDown(1097);
    EXPECT_EQ(angle.field, ZnBrushValueField::Angle);
    // With a step of 1 this is 10 - (-1 × 1) = 11.
    editor->setAngle(parseValueText(IString(u"10"), u'.') - float(-1) * angle.step);
    EXPECT_EQ(editor->current().paint.angle, 11);
}

// One number can belong to different controls: 1095 is the radius jitter's slider but the squish's
// up-down. A lookup therefore has to go by the kind of control as well as its number.
TEST(BrushEditorDialogModel, ControlIdsAreToldApartByTheirKind)
{
    EXPECT_EQ(rowOfSlider(1095)->field, ZnBrushValueField::RadiusJitter);
    EXPECT_EQ(rowOfUpDown(1095)->field, ZnBrushValueField::Squish);
    EXPECT_EQ(rowOfSlider(1096)->field, ZnBrushValueField::OpacityJitter);
    EXPECT_EQ(rowOfEdit(1096)->field, ZnBrushValueField::Angle);
    EXPECT_EQ(rowOfEdit(1097)->field, ZnBrushValueField::OpacityJitter);
    // An unknown number gives null, so callers must test the result before using it.
    EXPECT_EQ(rowOfSlider(9999), nullptr);
    std::size_t count = 0;
    const ZnBrushValueRow* rows = brushValueRows(count);
    // The loop below indexes the table by this count, so a wrong count ends the test here.
    ASSERT_EQ(count, 15u);
    // The addresses are compared, so rowOf must return the table's own row. Two rows with the same
    // field could not both pass.
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(&rowOf(rows[i].field), &rows[i]) << i;
}

TEST(BrushEditorDialogModel, GenericSlidersHaveOnePositionPerStep)
{
    // With a step of 0.01, one unit spans 100 positions and position 35 is 0.35.
    const ZnMetaSliderScale scale(0.01f);
    EXPECT_EQ(scale.position(1.0f) - scale.position(0.0f), 100);
    EXPECT_FLOAT_EQ(scale.value(35), 0.35f);
    EXPECT_EQ(ZnMetaSliderScale(0).position(7), 7) << "a step of 0 counts as 1";
    // Ticks stand at the quarters, with fractions cut off. From 0 to 2550 these are 637.5, 1275
    // and 1912.5, hence 637, 1275 and 1912. Counting from 1 would put the first at 638.
    EXPECT_EQ(sliderTicks(1, 2550), (std::vector<int>{637, 1275, 1912})) << "a low end below 2 counts as 0";
    EXPECT_EQ(sliderTicks(10, 50), (std::vector<int>{20, 30, 40}));
}

TEST(BrushEditorDialogModel, TheUsersDecimalSeparator)
{
    const char* old = std::getenv("LC_ALL");
    // The text is copied because a later setenv may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The result is kept and checked only after the environment is restored and the German locale
    // is known to be installed.
    const char16_t german = userDecimalSeparator();
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(userDecimalSeparator(), u'.');
    // A variable that was unset is removed again, not left as an empty one.
    if (old)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    if (std::system("locale -a 2>/dev/null | grep -qi '^de_DE.utf'") == 0) {
        EXPECT_EQ(german, u',');
    }
    // A null locale name only asks for the current setting and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "the process locale is never switched";
}

// Reading stops at the first character that cannot belong to the number, and text with no number
// at its start gives 0.
TEST(BrushEditorDialogModel, TypedNumbers)
{
    const struct {
        const char16_t* typed;
        char16_t separator;
        float want;
    } cases[] = {{u"12.5abc", u'.', 12.5f}, {u"", u'.', 0},    {u"abc", u'.', 0},
                 {u"3,5", u',', 3.5f},      {u"-2", u'.', -2}, {u"7\u00e9", u'.', 7}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(parseValueText(IString(c.typed), c.separator), c.want) << text(IString(c.typed));
}

// A run of forbidden characters becomes one space, so the three between a and b leave just one.
// Spaces at the ends are kept, as in " Ink ".
TEST(BrushEditorDialogModel, ExportNamesLoseWhatFileNamesForbid)
{
    const struct {
        const char16_t* name;
        const char* want;
        bool replaced;
    } cases[] = {{u"My:Brush", "My Brush", true},
                 {u"a//\\b|c", "a b c", true},
                 {u"<Ink>", " Ink ", true},
                 {u"Plain brush", "Plain brush", false}};
    for (const auto& c : cases) {
        bool replaced = false;
        EXPECT_EQ(text(cleanExportName(IString(c.name), replaced)), c.want);
        EXPECT_EQ(replaced, c.replaced) << c.want;
    }
    // The flag starts as true to show that the function clears it. Cutting 300 characters to 255
    // does not count as a replacement.
    bool replaced = true;
    EXPECT_EQ(cleanExportName(IString(std::u16string(300, u'x').c_str()), replaced).length(), 255u);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(text(exportNameReplacedText()),
              "There are some characters such as / \\ : ? | < > * \" replaced by a "
              "empty space which are forbidden in the file name in Windows.");
}

TEST(BrushEditorDialogModel, FrenchLabelsSpaceTheirLastPercentAndTheFallbackPlace)
{
    // Language 1036 gets a space before the percent sign and 1033 does not; a label without the
    // sign stays as it is.
    EXPECT_EQ(text(withLanguagePercent(IString(u"Flow: 50%"), 1036)), "Flow: 50 %");
    EXPECT_EQ(text(withLanguagePercent(IString(u"Flow: 50%"), 1033)), "Flow: 50%");
    EXPECT_EQ(text(withLanguagePercent(IString(u"Size: 5"), 1036)), "Size: 5");
    int x = 0, y = 0;
    // The first place is 100 + 188 = 288 across and 40 + 16 = 56 down. With the flag set, x is
    // measured from 1300 instead: 1300 - 340 - 188 = 772.
    fallbackEditorPosition(100, 40, 1300, 340, false, x, y);
    EXPECT_EQ(x, 288);
    EXPECT_EQ(y, 56);
    fallbackEditorPosition(100, 40, 1300, 340, true, x, y);
    EXPECT_EQ(x, 1300 - 340 - 188);
}
