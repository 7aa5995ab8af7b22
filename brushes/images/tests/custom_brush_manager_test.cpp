/*
 * Checks how the custom brush manager finds, loads, saves, copies and deletes texture files, and
 * which names it refuses. A subclass points the manager's folders at a private temporary tree,
 * which SetUp fills with square images. The tests judge the result by the width of the image that
 * loads and by which files exist afterwards. The last test stands apart: it uses the process-wide
 * Windows manager and touches no files.
 */
#include "brushes/images/custom_brush_manager.h"
#include "brushes/images/tests/image_folders_fixture.h"

using kyString::IString;

namespace brush_images_testing {
namespace {

std::string utf8(const IString& text) { return text.asUTF8(); }

class FolderTextures : public ZnCustomBrushManager {
public:
    IString builtInTextureFolder() override { return builtIn; }
    IString customBrushesFolder() override { return archives; }
    IString userTextureFolder() override { return user; }
    void setCustomBrushesFolder(const IString& path) override { archives = path; }
    IString builtIn, user, archives;
};

class TextureTest : public ImageFoldersTest {
protected:
    void SetUp() override
    {
        // The base goes first because MakeFolder builds below the root that it sets.
        ImageFoldersTest::SetUp();
        textures.builtIn = MakeFolder("BrushPresetTextures");
        textures.user = MakeFolder("user/BrushTextures");
        // The sides differ so that a width tells its source: 8 is the built-in both.tif, 16 the
        // user's file of the same name, 24 the user's mine.tif.
        WriteImage(textures.builtIn, "both.tif", 8, "TIFF");
        WriteImage(textures.user, "both.tif", 16, "TIFF");
        WriteImage(textures.user, "mine.tif", 24, "TIFF");
    }
    // A null image counts as 0, a side no image here has, so a failed load shows up as a mismatch.
    static int Side(const ilImageRef& image) { return image ? image->getWidth() : 0; }

    FolderTextures textures;
};

TEST_F(TextureTest, LookupPrefersBuiltInTexturesAndFallsBackToTheUserFolder)
{
    EXPECT_EQ(Side(textures.loadTexture(u"mine.tif")), 24);
    EXPECT_EQ(Side(textures.loadTexture(u"both.tif")), 8);
    IString path;
    EXPECT_FALSE(textures.findTextureFile(u"new.tif", path));
    // A miss still fills in path, with the place the file would have in the user folder.
    EXPECT_EQ(utf8(path), utf8(textures.user) + "/new.tif");
    EXPECT_FALSE(textures.loadTexture(IString()));
}

TEST_F(TextureTest, SavesGoIntoTheUserFolderOnly)
{
    EXPECT_TRUE(textures.saveTexture(SquareImage(12).get(), u"new.tif"));
    EXPECT_TRUE(Exists(textures.user, "new.tif"));
    // A built-in texture of the name stays as it is.
    WriteImage(textures.builtIn, "shipped.tif", 8, "TIFF");
    EXPECT_TRUE(textures.saveTexture(SquareImage(12).get(), u"shipped.tif"));
    EXPECT_TRUE(Exists(textures.user, "shipped.tif"));
    // The 12-wide copy now lies in the user folder, but lookup takes the built-in file first, so
    // the width stays 8.
    EXPECT_EQ(Side(textures.loadTexture(u"shipped.tif")), 8);

    EXPECT_FALSE(textures.saveTexture(SquareImage(12).get(), IString()));
    EXPECT_FALSE(textures.saveTexture(nullptr, u"none.tif"));
    // Without a user folder a save fails; it does not fall back to the built-in folder.
    textures.user = IString();
    EXPECT_FALSE(textures.saveTexture(SquareImage(12).get(), u"nowhere.tif"));
    EXPECT_FALSE(Exists(textures.builtIn, "nowhere.tif"));
}

TEST_F(TextureTest, CopyAndDeleteTouchOnlyWhatExists)
{
    textures.copyTexture(u"missing.tif", u"copy.tif", textures.user, textures.builtIn);
    EXPECT_FALSE(Exists(textures.user, "copy.tif"));
    // The target folder is passed before the source folder. A width of 8 shows that the built-in
    // both.tif was copied, not the 16-wide one.
    textures.copyTexture(u"both.tif", u"copy.tif", textures.user, textures.builtIn);
    EXPECT_EQ(Side(textures.loadTexture(u"copy.tif")), 8);

    WriteImage(textures.builtIn, "shipped.tif", 8, "TIFF");
    textures.deleteTexture(u"shipped.tif");
    EXPECT_TRUE(Exists(textures.builtIn, "shipped.tif"));
    textures.deleteTexture(u"mine.tif");
    EXPECT_FALSE(Exists(textures.user, "mine.tif"));
}

TEST_F(TextureTest, NamesThatAreNotPlainFileNamesAreRefused)
{
    MakeFolder("user/BrushTextures/sub");
    // The file really exists, so its refusal below is due to the name and not to a missing file.
    WriteImage(textures.user, "sub/inner.tif", 8, "TIFF");
    // The last name needs its explicit length: 8 characters, a NUL and an x make 10. Without it
    // the text would end at the NUL and become the valid name mine.tif.
    for (const IString& name :
         {IString(), IString(u"."), IString(u".."), IString(u"../BrushPresetTextures/both.tif"),
          IString(u"sub/inner.tif"), IString(u"sub\\inner.tif"),
          IString((utf8(textures.user) + "/mine.tif").c_str(), kyString::UTF8Encoding), IString(u"mine.tif\0x", 10)}) {
        SCOPED_TRACE(utf8(name));
        IString path;
        EXPECT_FALSE(textures.findTextureFile(name, path));
        EXPECT_FALSE(textures.loadTexture(name));
        EXPECT_FALSE(textures.saveTexture(SquareImage(4).get(), name));
        textures.copyTexture(u"mine.tif", name, textures.user, textures.user);
        textures.copyTexture(name, u"stolen.tif", textures.user, textures.user);
        textures.deleteTexture(name);
    }
    EXPECT_FALSE(Exists(textures.user, "stolen.tif"));
    EXPECT_TRUE(Exists(textures.user, "mine.tif"));
    EXPECT_TRUE(Exists(textures.user, "sub/inner.tif"));
    EXPECT_TRUE(Exists(textures.builtIn, "both.tif"));
}

TEST(WinCustomBrushManager, TheArchiveFolderFollowsTheLastChoice)
{
    ZnWinCustomBrushManager& manager = ZnWinCustomBrushManager::instance();
    // The instance is shared by the whole process, so this choice stays in force after the test.
    manager.setCustomBrushesFolder(u"/chosen/folder");
    EXPECT_EQ(utf8(manager.customBrushesFolder()), "/chosen/folder");
    EXPECT_EQ(&ZnWinCustomBrushManager::instance(), &manager);
}

}  // namespace
}  // namespace brush_images_testing
