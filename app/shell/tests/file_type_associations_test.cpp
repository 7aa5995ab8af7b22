// The five image types over the registry store: states read from one
// extension per type, changes in extension order, and the factory reset.
#include "app/shell/file_type_associations.h"
#include "app/testing/private_environment.h"
#include "platform/os/registry.h"
#include "platform/os/tests/registry_defaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace w32;
using namespace registry_test;

class FileTypeAssociations : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char16_t* progId : {u"Quillmarch2.Image.TIFF", u"Quillmarch2.Image.PNG", u"Quillmarch2.Image.GIF",
                                       u"Quillmarch2.Image.BMP", u"Quillmarch2.Image.JPEG"})
            setDefault(progId, u"Quillmarch image");
    }

    PrivateEnvironment env;
};

TEST_F(FileTypeAssociations, TypesChangeAllTheirExtensionsInOrder)
{
    ZnWinFileTypeAssociations types;
    EXPECT_FALSE(types.isJpegAssociated());
    EXPECT_TRUE(types.setJpegAssociated(true));
    for (const char16_t* extension : {u".jpg", u".jpe", u".jpeg"})
        EXPECT_EQ(defaultOf(extension), u"Quillmarch2.Image.JPEG");
    EXPECT_TRUE(types.canChangeJpeg());
    EXPECT_TRUE(types.setJpegAssociated(false));
    EXPECT_EQ(defaultOf(u".jpe"), u"jpegfile");
    types.readStates();
    EXPECT_FALSE(types.isJpegAssociated());
}

TEST_F(FileTypeAssociations, FailureAnswersFalseAndTheFlagKeepsTheRequest)
{
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Quillmarch2.Image.TIFF"), 0);
    ZnWinFileTypeAssociations types;
    EXPECT_FALSE(types.setTiffAssociated(true));
    EXPECT_TRUE(types.isTiffAssociated());
    EXPECT_EQ(defaultOf(u".tif"), u"<no key>");
    EXPECT_EQ(defaultOf(u".tiff"), u"<no key>");
    types.readStates();
    EXPECT_FALSE(types.isTiffAssociated());
}

TEST_F(FileTypeAssociations, JpegStateComesFromDotJpegAlone)
{
    setDefault(u".jpg", u"Quillmarch2.Image.JPEG");
    setDefault(u".jpe", u"Quillmarch2.Image.JPEG");
    ZnWinFileTypeAssociations types;
    EXPECT_FALSE(types.isJpegAssociated());
    setDefault(u".jpeg", u"Quillmarch2.Image.JPEG");
    types.readStates();
    EXPECT_TRUE(types.isJpegAssociated());
}

TEST_F(FileTypeAssociations, OnlyTheResetOfAllPreferencesRestoresTheFactoryChoice)
{
    for (const char16_t* extension : {u".png", u".gif", u".bmp", u".jpg", u".jpe", u".jpeg"})
        setDefault(extension, u"somebody.else");
    setDefault(u".png", u"Quillmarch2.Image.PNG");
    ZnWinFileTypeAssociations types;
    kyPreferenceResetEventHandler::notifyAll(1 | 2 | 16);
    EXPECT_EQ(defaultOf(u".tif"), u"<no key>");
    EXPECT_EQ(defaultOf(u".png"), u"Quillmarch2.Image.PNG");

    kyPreferenceResetEventHandler::notifyAll(ZnWinFileTypeAssociations::kResetAll);
    EXPECT_EQ(defaultOf(u".tif"), u"Quillmarch2.Image.TIFF");
    EXPECT_EQ(defaultOf(u".tiff"), u"Quillmarch2.Image.TIFF");
    EXPECT_EQ(defaultOf(u".png"), u"pngfile");
    // Types that were not the program's keep their handler.
    EXPECT_EQ(defaultOf(u".gif"), u"somebody.else");
    types.readStates();
    EXPECT_TRUE(types.isTiffAssociated());
    EXPECT_FALSE(types.isPngAssociated());
}

TEST_F(FileTypeAssociations, DestroyedObjectLeavesTheResetList)
{
    {
        ZnWinFileTypeAssociations types;
    }
    kyPreferenceResetEventHandler::notifyAll(ZnWinFileTypeAssociations::kResetAll);
    EXPECT_EQ(defaultOf(u".tif"), u"<no key>");
}

}  // namespace
