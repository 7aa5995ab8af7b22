/*
 * Pins the startup texts, the default values and selected rows of the disabled-image table, and
 * checks that an accessor hands out one shared object. The folder path is writable shared state
 * that one test changes without restoring, so the test expecting it to be empty has to run earlier
 * in the same process.
 */
#include "marking_menus/menus/startup_names.h"

#include <gtest/gtest.h>

namespace {

using kyString::IString;

TEST(StartupNames, TextsAreTheAgreedOnes)
{
    using namespace zn_startup;
    EXPECT_EQ(colorPaletteHueImage(), IString(u"color_palette_hue.png"));
    EXPECT_EQ(colorPaletteBackgroundCurrentMaskImage(), IString(u"color_palette_bkg_current_mask.png"));
    EXPECT_EQ(colorPalettePickerOverImage(), IString(u"color_palette_picker_over.png"));
    EXPECT_EQ(readoutFontFamily(), IString(u"Arial"));
    EXPECT_EQ(marloColorGroupsFileName(), IString(u"MarloColorGroups_Plenum.xml"));
    EXPECT_EQ(companionExchangeFolderName(), IString(u"QMP790407AITIFF"));
    EXPECT_EQ(companionExchangeMarker(), IString(u".aicd_dcia."));
    EXPECT_EQ(defaultFileLocationIsICloudKey(), IString(u"Default file location is icloud"));
    EXPECT_EQ(colorPaletteInitialColor(), kyColorRGBA(0, 0, 0, 1));
    EXPECT_TRUE(companionExchangeFolder().path.isEmpty());
    EXPECT_TRUE(drawImageFontTable().empty());
}

TEST(StartupNames, EveryReaderSharesOneValue)
{
    // Equal addresses show that both calls return the same object, not two equal copies.
    EXPECT_EQ(&zn_startup::readoutFontFamily(), &zn_startup::readoutFontFamily());
    zn_startup::companionExchangeFolder().path = IString(u"/tmp/x");
    EXPECT_EQ(zn_startup::companionExchangeFolder().path, IString(u"/tmp/x"));
}

TEST(StartupNames, DisabledImageTableEndsAtTheSentinel)
{
    const zn_startup::DisabledImageRow* rows = zn_startup::disabledImageTable();
    int count = 0;
    while (rows[count].commandId != 9999)
        ++count;
    // Rows 0 to 25 carry data and row 26 is the sentinel, whose image name is empty.
    EXPECT_EQ(count, 26);
    EXPECT_TRUE(rows[count].image.isEmpty());
    EXPECT_EQ(rows[0].commandId, 538);
    EXPECT_EQ(rows[8].image, IString(u"prev.png"));
}

}  // namespace
