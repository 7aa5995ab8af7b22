/*
 * Checks the application preference table and its path through the live registry. The table tests
 * look at size, order, unique names and which defaults are computed; the others register entries
 * and read the values back through the typed accessors. The stored-value test goes through a real
 * file in a temporary folder. The registry is shared by the whole process, so values registered in
 * one test are still there in the next.
 */
#include "app/preferences/app_preference_keys.h"

#include "services/preferences/user_preference.h"
#include "services/preferences/user_preference_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(AppPreferenceKeys, TableHoldsEveryKeyOnceInBuildOrder)
{
    const auto& keys = appPreferenceKeys();
    ASSERT_EQ(keys.size(), 62u);
    EXPECT_EQ(utf8(*keys.front().name), "Enable Rotate Canvas");
    // An entry from the middle is pinned as well, so a reordering that leaves both ends alone can
    // still be noticed.
    EXPECT_EQ(utf8(*keys[8].name), "Language ID");
    EXPECT_EQ(utf8(*keys.back().name), "Image Color Editor Size");
    // Starting at i + 1 compares each pair once and never a key with itself; 62 keys make 1891
    // pairs.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i].name->compare(*keys[j].name), 0) << utf8(*keys[i].name);
}

TEST(AppPreferenceKeys, OnlyLanguageAndPageUpWorkTheirDefaultsOut)
{
    for (const AppPreferenceKey& key : appPreferenceKeys()) {
        // This compares addresses, not text: the table must point at the shared name objects
        // themselves, and a copy with the same spelling would not match.
        const bool computed = key.name == &kLanguageId || key.name == &kPageUpIsPrevious;
        EXPECT_EQ(key.computedDefault, computed) << utf8(*key.name);
    }
}

TEST(AppPreferenceKeys, RegistrationGivesEachKindItsDefault)
{
    // Registration comes first because the checks below dereference what valueFor returns for each
    // name.
    for (const AppPreferenceKey& key : appPreferenceKeys())
        registerAppPreferenceDefault(key);
    EXPECT_TRUE(*kyUserPreferenceBool::valueFor(kEnableRotateCanvas));
    EXPECT_FLOAT_EQ(*kyUserPreferenceFloat::valueFor(kSteadyStrokeSmoothness), 0.2f);
    EXPECT_EQ(*kyUserPreferenceUInt::valueFor(kUndoQueueSize), 30u);
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(kInitialMarloId), -1);
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(kBrushPaletteDockPosition), 4);
    EXPECT_EQ(utf8(*kyUserPreferenceString::valueFor(kNewCanvasResolutionUnit)), "pixels/inch");
    EXPECT_EQ(*kyUserPreferenceColor::valueFor(kInitialColor), kyColorRGBA(0, 0, 0, 1));
    const w32::RECT normal = *kyUserPreferenceRect::valueFor(kSketchWindowNormalPosition);
    EXPECT_EQ(normal.left + normal.top + normal.right + normal.bottom, 0);
    const w32::POINT palette = *kyUserPreferencePoint::valueFor(kColorEditorPaletteSize);
    EXPECT_EQ(palette.x, 0);
    EXPECT_EQ(palette.y, 180);
}

TEST(AppPreferenceKeys, EveryWindowPositionStartsUnplaced)
{
    int positions = 0;
    for (const AppPreferenceKey& key : appPreferenceKeys()) {
        const std::string name = utf8(*key.name);
        // The kind test is needed beside the name test, since some positions are not points: the
        // brush palette's dock position is an Int and the sketch window's normal position is a
        // Rect.
        if (name.find(" Position") == std::string::npos || key.kind != AppPreferenceKind::Point)
            continue;
        ++positions;
        registerAppPreferenceDefault(key);
        EXPECT_TRUE(isUnplaced(*kyUserPreferencePoint::valueFor(*key.name))) << name;
    }
    // The count keeps the test from passing on an empty selection, and it has to change when a
    // window position is added or removed.
    EXPECT_EQ(positions, 7);
}

TEST(AppPreferenceKeys, StoredValueWinsOverTheDefault)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/prefsXXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs the string's own writable buffer.
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    kyUserPreferenceIO io;
    io.setDirectory(kyOS::Filename(kyString::IString(pattern.c_str(), kyString::UTF8Encoding)));

    kyPersistentDataMap stored;
    // The 50 is put in a separate map, so the shared registry can learn it only by reading the
    // file.
    kyUserPreferenceUInt::registerOrGetIn(kUndoQueueSize, 50, stored);
    ASSERT_TRUE(io.write(stored));
    ASSERT_TRUE(io.read(kyUserPreference::registry()));

    // The file must be read before this call, because the point is that registering a default of
    // 30 leaves the loaded 50 alone. The reset afterwards shows that the default is still known
    // beside it.
    registerAppPreferenceDefault(*findAppPreferenceKey(kUndoQueueSize));
    EXPECT_EQ(*kyUserPreferenceUInt::valueFor(kUndoQueueSize), 50u);
    kyUserPreference::resetByName(kUndoQueueSize);
    EXPECT_EQ(*kyUserPreferenceUInt::valueFor(kUndoQueueSize), 30u);
}

TEST(AppPreferenceKeys, UnitNamesReadBackWithoutRegardToCase)
{
    struct Case {
        const char16_t* name;
        int size;
        int resolution;
    };
    // A unit must match as a whole name: "pixels/CM" is resolution 1 but no size, although "cm" is
    // size 2. Unknown and empty names give -1 in both tables.
    const Case cases[] = {{u"PIXEL", 0, -1},     {u"Inch", 1, -1},    {u"mm", 3, -1}, {u"pixels/CM", -1, 1},
                          {u"pixels/mm", -1, 2}, {u"points", -1, -1}, {u"", -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(sizeUnitIndex(c.name), c.size) << utf8(c.name);
        EXPECT_EQ(resolutionUnitIndex(c.name), c.resolution) << utf8(c.name);
    }
    EXPECT_EQ(utf8(sizeUnitName(2)), "cm");
    EXPECT_EQ(utf8(resolutionUnitName(0)), "pixels/inch");
    // Index 4 is one past the last size unit, "mm" at 3, and -1 lies before the first resolution
    // unit.
    EXPECT_TRUE(sizeUnitName(4).isEmpty());
    EXPECT_TRUE(resolutionUnitName(-1).isEmpty());
}

}  // namespace
