// The artwork drawn at build time: every name the built-in tables produce
// loads at an accepted size, in both resolutions, and outside readers take
// every file.

#include "brushes/images/artwork_names.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/images/custom_brush_manager.h"
#include "brushes/images/tests/image_folders_fixture.h"
#include "foundation/files/filename.h"
#include "platform/os/launcher.h"
#include "services/resources/resource_manager.h"

using kyString::IString;

namespace brush_images_testing {
namespace {

std::string utf8(const IString& text) { return text.asUTF8(); }

const IString kArtwork(QM_BRUSH_ARTWORK_DIR, kyString::UTF8Encoding);

// The two empty folders count as unknown, so an icon can come only from the build's artwork folder
// or the resources, never from a user's files.
class BuiltInFolders : public ZnBrushPresetIconManager {
public:
    IString builtInIconFolder() override { return kyOS::joinPath(kArtwork, IString(u"BrushPresetIcons")); }
    IString userIconFolder() override { return IString(); }
    IString textureIconFolder() override { return IString(); }
};

// With no user folder, a texture is found only if the artwork folder has it.
class BuiltInTextures : public ZnCustomBrushManager {
public:
    IString builtInTextureFolder() override { return kyOS::joinPath(kArtwork, IString(u"BrushPresetTextures")); }
    IString customBrushesFolder() override { return IString(); }
    IString userTextureFolder() override { return IString(); }
    void setCustomBrushesFolder(const IString&) override {}
};

using ArtworkTest = ImageFoldersTest;

TEST_F(ArtworkTest, EveryIconNameLoadsInBothResolutions)
{
    const ZnArtworkNames names = builtInArtworkNames();
    // An empty list would let the loops below pass without checking a single picture.
    ASSERT_FALSE(names.paletteIcons.empty());
    ASSERT_FALSE(names.folderIcons.empty());
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        kyResourceManager::instance()->setScaleMode(mode);
        BuiltInFolders icons;  // a fresh cache for each mode
        for (const std::vector<IString>* list : {&names.paletteIcons, &names.folderIcons})
            for (const IString& name : *list) {
                IString normal;
                EXPECT_TRUE(icons.hasAllStateImages(name, normal)) << utf8(name);
                ilImageRef image = icons.loadImage(normal);
                // Ends the test on a missing image, before getWidth is called through an empty
                // reference.
                ASSERT_TRUE(image) << utf8(name);
                const bool resource = list == &names.paletteIcons;
                // Only the resource pictures follow the scale mode: a palette icon is 40 wide in
                // mode 0 and 80 in mode 1. A folder icon stays at 40 in both, because it is asked
                // for by its plain name.
                EXPECT_EQ(image->getWidth(), resource && mode == 1 ? 80 : 40) << utf8(name);
            }
    }
    // These names are written out here, so they are checked even if the tables stop listing them.
    BuiltInFolders icons;
    IString normal;
    EXPECT_TRUE(icons.hasAllStateImages(u"palette_Smudge_Soft_round_brush", normal));
    EXPECT_TRUE(icons.hasAllStateImages(u"Sample", normal));
    EXPECT_TRUE(icons.hasAllStateImages(u"DIY_MM", normal));
}

TEST_F(ArtworkTest, EveryTextureIsAOneChannelTiffThatLoads)
{
    BuiltInTextures textures;
    const ZnArtworkNames names = builtInArtworkNames();
    ASSERT_FALSE(names.textures.empty());
    for (const IString& name : names.textures) {
        ilImageRef texture = textures.loadTexture(name);
        ASSERT_TRUE(texture) << utf8(name);
        EXPECT_EQ(texture->getWidth(), 128);
        // Gives the outside tool the path of the file that loadTexture resolved for the same name.
        IString path;
        ASSERT_TRUE(textures.findTextureFile(name, path));
        std::string info;
        EXPECT_TRUE(w32::launcher::runProgram({"/usr/bin/tiffinfo", utf8(path)}, &info)) << utf8(name);
        // One sample per pixel means a single channel, with no separate colour or alpha channels.
        EXPECT_NE(info.find("Samples/Pixel: 1"), std::string::npos) << info;
    }
}

TEST_F(ArtworkTest, PilReadsEveryPicture)
{
    // Opening a picture in PIL reads little more than its header, so load is called to decode the
    // pixels. The chained comparison needs equal sides and an accepted one: 40 by 40 passes, 40 by
    // 80 fails the first half and 64 by 64 the second.
    const std::string script =
        "import glob, sys\n"
        "from PIL import Image\n"
        "files = [f for d in sys.argv[1:] for f in glob.glob(d + '/*.png')]\n"
        "for f in files:\n"
        "    with Image.open(f) as image:\n"
        "        image.load()\n"
        "        assert image.size[0] == image.size[1] in (40, 80), f\n"
        "print(len(files))\n";
    std::string output;
    // With -c, Python's sys.argv[0] is "-c" itself, so the script's sys.argv[1:] holds just the
    // two folders.
    ASSERT_TRUE(w32::launcher::runProgram(
        {"/usr/bin/python3", "-c", script, utf8(kArtwork) + "/BrushPresetIcons", QM_BRUSH_PALETTE_PICTURES}, &output))
        << output;
    // The script also succeeds when it finds no files, so the printed count guards against an
    // empty or wrong folder.
    EXPECT_GT(std::stoi(output), 100);
}

}  // namespace
}  // namespace brush_images_testing
