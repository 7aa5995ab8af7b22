/*
 * Tests how the icon manager searches its folders, filters names and sizes, keeps loaded images
 * and seeds the user folder. SetUp gives the manager three folders; each test writes pictures into
 * them and compares what the manager returns with what is on disk. The folders are plain members,
 * so a test can blank one midway to make it unknown. Side reports 0 for a missing image, so a
 * failed load shows up as a wrong size. Loaded images are kept, so the order of writes and loads
 * within a test matters.
 */
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/brush_preset_parameters.h"
#include "brushes/images/tests/image_folders_fixture.h"

#include <filesystem>

using kyString::IString;

namespace brush_images_testing {
namespace {

std::string utf8(const IString& text) { return text.asUTF8(); }

// An icon manager over the fixture's folders; a folder left empty is
// unknown.
class FolderIconManager : public ZnBrushPresetIconManager {
public:
    IString builtInIconFolder() override { return builtIn; }
    IString userIconFolder() override { return user; }
    IString textureIconFolder() override { return texture; }
    IString builtIn, user, texture;
};

class IconManagerTest : public ImageFoldersTest {
protected:
    void SetUp() override
    {
        ImageFoldersTest::SetUp();
        icons.builtIn = MakeFolder("BrushPresetIcons");
        icons.user = MakeFolder("user/BrushPresetIcons");
        icons.texture = MakeFolder("user/BrushTextureIcons");
    }
    static int Side(const ilImageRef& image) { return image ? image->getWidth() : 0; }

    FolderIconManager icons;
};

TEST_F(IconManagerTest, OnlyAcceptedSizesLoadAndFailuresAreTriedAgain)
{
    WriteImage(icons.user, "odd.png", 64);
    EXPECT_FALSE(icons.loadImage(u"odd.png"));
    // Replaces the refused 64 pixel picture under the same name. The load below gives 72 only
    // because the earlier failure was not remembered.
    WriteImage(icons.user, "odd.png", 72);
    EXPECT_EQ(Side(icons.loadImage(u"odd.png")), 72);
    // With the 72 above, these make up the four accepted sizes. They lie in the built-in folder,
    // so the search has to pass the other two first.
    for (int side : {36, 40, 80}) {
        const std::string name = "side" + std::to_string(side) + ".png";
        WriteImage(icons.builtIn, name, side);
        EXPECT_EQ(Side(icons.loadImage(IString(name.c_str(), kyString::UTF8Encoding))), side);
    }
}

TEST_F(IconManagerTest, TheUserFolderComesFirstAndLoadedImagesAreKept)
{
    // Each copy has its own size, so the width tells which folder an image came from: 40 built-in,
    // 80 texture, 72 user.
    WriteImage(icons.builtIn, "both.png", 40);
    WriteImage(icons.texture, "both.png", 80);
    WriteImage(icons.user, "both.png", 72);
    IString path;
    ASSERT_TRUE(icons.findIconFile(u"both.png", path));
    EXPECT_EQ(utf8(path), utf8(icons.user) + "/both.png");
    ilImageRef first = icons.loadImage(u"both.png");
    EXPECT_EQ(Side(first), 72);
    // Separates the cache from the search: loadImage still returns the same object, while
    // findIconFile looks at the disk and moves on to the texture folder.
    std::filesystem::remove(utf8(path));
    EXPECT_EQ(icons.loadImage(u"both.png").get(), first.get());
    EXPECT_TRUE(icons.findIconFile(u"both.png", path));
    EXPECT_EQ(utf8(path), utf8(icons.texture) + "/both.png");

    // With the built-in folder unknown, the texture folder is the last one tried, and its path is
    // what a failed search leaves behind.
    icons.builtIn = IString();
    EXPECT_FALSE(icons.findIconFile(u"nowhere.png", path));
    EXPECT_EQ(utf8(path), utf8(icons.texture) + "/nowhere.png");
}

TEST_F(IconManagerTest, ResourceNamesNeverComeFromFolders)
{
    // The capitals show that the "palette_" prefix is matched without regard to case.
    RegisterResource("PALETTE_Pencil.png", 40);
    WriteImage(icons.user, "palette_only_in_a_folder.png", 72);
    EXPECT_EQ(Side(icons.loadImage(u"PALETTE_Pencil.png")), 40);
    // The file exists in the user folder, but a name with the prefix is looked up in the resources
    // alone.
    EXPECT_FALSE(icons.loadImage(u"palette_only_in_a_folder.png"));
}

TEST_F(IconManagerTest, NamesThatAreNotPlainFileNamesAreRefused)
{
    // These files exist so that a refusal below comes from the form of the name and not from a
    // missing file.
    WriteImage(icons.builtIn, "inside.png", 40);
    MakeFolder("user/BrushPresetIcons/sub");
    WriteImage(icons.user, "sub/nested.png", 40);
    // From the built-in folder, the "../" name leads back to the existing inside.png. The last
    // name has an explicit length of 12: ten characters, a null and an "x". Code that stopped at
    // the null would open inside.png, so the whole string must be checked.
    const IString names[] = {IString(),
                             IString(u"."),
                             IString(u".."),
                             IString(u"../BrushPresetIcons/inside.png"),
                             IString(u"sub/nested.png"),
                             IString(u"sub\\nested.png"),
                             IString(utf8(icons.builtIn + IString(u"/inside.png")).c_str(), kyString::UTF8Encoding),
                             IString(u"inside.png\0x", 12)};
    for (const IString& name : names) {
        SCOPED_TRACE(utf8(name));
        IString path;
        EXPECT_FALSE(icons.findIconFile(name, path));
        EXPECT_FALSE(icons.loadImage(name));
        // Copying and saving are tried as well, since a bad name there would decide where a file
        // is written.
        EXPECT_FALSE(icons.copyIconFromBuiltIn(name));
        EXPECT_FALSE(icons.saveTextureIcon(SquareImage(40).get(), name));
    }
    // A texture path names its icons by its base name only.
    WriteImage(icons.texture, "grain.png", 40);
    // The directory part is dropped and the extension replaced, so "/elsewhere/grain.tif" leads to
    // grain.png in the texture folder.
    EXPECT_TRUE(icons.deleteTextureIcons(u"/elsewhere/grain.tif"));
    EXPECT_FALSE(Exists(icons.texture, "grain.png"));
}

TEST_F(IconManagerTest, ListingsShowOneNormalPngPerIcon)
{
    // Of the six files written, only Mine.png may be listed: three are variants, one has a
    // resource name and the last is not a PNG.
    for (const char* name : {"Mine.png", "Mine_over.png", "Mine_press.png", "Mine@2x.png", "palette_x.png"})
        WriteImage(icons.user, name, 40);
    WriteImage(icons.user, "photo.jpg", 40, "JPEG");
    kyFileList list;
    ASSERT_TRUE(icons.listUserIcons(list, true));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(utf8(list[0].fileName()), "Mine.png");

    icons.user = IString();
    // The list still holds Mine.png from the call before, so this also shows that a failed listing
    // empties it.
    EXPECT_FALSE(icons.listUserIcons(list, true));
    EXPECT_TRUE(list.empty());
}

TEST_F(IconManagerTest, AnEmptyUserFolderIsSeededWithTheSample)
{
    kyFileList list;
    // There is no built-in Sample yet, so seeding has nothing to copy; the listing still succeeds.
    EXPECT_TRUE(icons.listUserIcons(list, true));
    EXPECT_TRUE(list.empty());

    for (const char* name : {"Sample.png", "Sample_over.png", "Sample_press.png"})
        WriteImage(icons.builtIn, name, 40);
    // The size of 36 differs from the built-in 40, so the width checked later shows whether
    // seeding replaced this file. As an "_over" variant it is not listed, so the folder still
    // counts as empty.
    WriteImage(icons.user, "Sample_over.png", 36);
    EXPECT_TRUE(icons.listUserIcons(list, false));
    EXPECT_TRUE(list.empty());
    ASSERT_TRUE(icons.listUserIcons(list, true));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(utf8(list[0].fileName()), "Sample.png");
    // The file that was there is kept.
    EXPECT_EQ(Side(icons.loadImage(u"Sample_over.png")), 36);
    IString normal;
    EXPECT_TRUE(icons.hasAllStateImages(u"Sample", normal));
    EXPECT_EQ(utf8(normal), "Sample.png");
}

TEST_F(IconManagerTest, PresetsAndTexturesNameTheirIcons)
{
    kyBrushPresetParameters preset;
    preset.mediaType = 20;
    preset.cmdId = 153;
    EXPECT_EQ(utf8(icons.paletteIconName(preset)), "palette_Smudge_Soft_round_brush");
    // The media type stays at 20, so the different name comes from cmdId alone; the file name form
    // adds ".png".
    preset.cmdId = 99;
    EXPECT_EQ(utf8(icons.paletteIconFileName(preset)), "palette_Smudge_Web_Brush.png");
    // An empty name gives three empty file names, not bare endings such as "_over.png".
    const ZnIconFileNames empty = icons.iconFileNames(IString());
    EXPECT_TRUE(empty.normal.isEmpty() && empty.over.isEmpty() && empty.pressed.isEmpty());

    EXPECT_TRUE(icons.saveTextureIcon(SquareImage(40).get(), u"grain.png"));
    // Deleting grain must also take its state variants and the "_MM" set, while keep.png shows
    // that unrelated icons stay.
    for (const char* name : {"grain_over.png", "grain_press.png", "grain_MM.png", "grain_MM_over.png", "keep.png"})
        WriteImage(icons.texture, name, 40);
    EXPECT_TRUE(icons.deleteTextureIcons(u"grain.tif"));
    for (const char* name : {"grain.png", "grain_over.png", "grain_press.png", "grain_MM.png", "grain_MM_over.png"})
        EXPECT_FALSE(Exists(icons.texture, name)) << name;
    EXPECT_TRUE(Exists(icons.texture, "keep.png"));
    // An empty path has no base name to build icon names from, so the call reports failure.
    EXPECT_FALSE(icons.deleteTextureIcons(IString()));
    EXPECT_FALSE(icons.saveTextureIcon(nullptr, u"none.png"));
}

}  // namespace
}  // namespace brush_images_testing
