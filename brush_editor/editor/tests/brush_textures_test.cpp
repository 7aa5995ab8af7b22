// Custom textures: new names, the texture kind, storing a capture (and a
// failed store), importing, the capture messages, and the icons composed
// from a texture at both sizes.
#include "brush_editor/editor/custom_brush_icon_composer.h"
#include "brush_editor/editor/tests/editor_fixture.h"

#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/images/custom_brush_manager.h"
#include "brushes/library/brush_icon_provider.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/testing/w32test.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>

using kyString::IString;

namespace {

// The output is thrown away and only the exit status counts, so a tool that is not installed gives
// false just as a failing one does.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Acts as the controller's texture manager for as long as it lives. The custom folder and the user
// folder are one directory here, so a texture stored through either path is found under user.
class ScratchTextureManager : public ZnCustomBrushManager {
public:
    // mkdir makes one level only, so dir has to exist already. Both folders are made before the
    // manager is registered.
    explicit ScratchTextureManager(const ScratchDir& dir) : user(dir / "textures"), builtIn(dir / "shipped")
    {
        ::mkdir(user.c_str(), 0700);
        ::mkdir(builtIn.c_str(), 0700);
        ZnBrushEditorController::setTextureManager(this);
    }
    // The controller was given a plain pointer to this object, so it is taken back before the
    // object goes.
    ~ScratchTextureManager() override { ZnBrushEditorController::setTextureManager(nullptr); }
    IString builtInTextureFolder() override { return u8(builtIn); }
    IString customBrushesFolder() override { return u8(user); }
    IString userTextureFolder() override { return u8(user); }
    // Ignored, so the textures cannot be sent outside the scratch folder.
    void setCustomBrushesFolder(const IString&) override {}
    std::string user, builtIn;
};

// Pictures by name, textures from the scratch manager, icons kept.
class RecordingComposer : public ZnCustomBrushIconComposer {
public:
    RecordingComposer() { setInstance(this); }
    ~RecordingComposer() override { setInstance(nullptr); }
    // Every picture is opaque white, 2 x 2 pixels or, for a name with "@2x", 4 x 4. The saved icon
    // widths of 2 and 4 that the tests expect come from here.
    ZnIconPicture picture(const IString& fileName) override
    {
        const bool doubled = std::string(fileName.asUTF8()).find("@2x") != std::string::npos;
        ZnIconPicture p;
        p.width = p.height = doubled ? 4 : 2;
        p.pixels.assign(size_t(p.width * p.height * 4), 255);
        return p;
    }
    // Nothing is written to disk. The map is keyed by file name, so its size counts different
    // names and a repeated save only replaces the width.
    bool saveIcon(const ZnIconPicture& icon, const IString& fileName) override
    {
        saved[fileName.asUTF8()] = icon.width;
        return true;
    }
    std::map<std::string, int> saved;
};

// Pixels run row by row with four bytes each. Their number is not compared with w * h * 4, so a
// caller may pass none and append them afterwards, as the composer test does.
ZnIconPicture rgba(int w, int h, std::vector<std::uint8_t> pixels)
{
    ZnIconPicture p;
    p.width = w;
    p.height = h;
    p.pixels = std::move(pixels);
    return p;
}

// Two opaque pixels side by side; the red value 200 of the left one is what the stored file is
// checked for.
ilImageRef smallTexture() { return rgba(2, 1, {200, 0, 0, 255, 0, 100, 0, 255}).toImage(); }

}  // namespace

// The base class builds dir before the members here, so manager can take it in its initialiser. On
// the way out manager and composer unregister themselves before the base destructor destroys the
// editor.
class TextureTest : public EditorTest {
protected:
    TextureTest()
    {
        EXPECT_TRUE(gdiplusAcquire());
        // Each message box is answered with OK at once and its text is kept, so no test waits for
        // a user.
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            messages.push_back(IString(question.text.c_str()).asUTF8());
            return int(w32::IDOK);
        });
    }
    ~TextureTest() override
    {
        // The handler writes to messages, which is destroyed after this body, so it has to be
        // removed here.
        w32test::answerMessageBoxes(nullptr);
        gdiplusRelease();
    }

    ScratchTextureManager manager{dir};
    RecordingComposer composer;
    std::vector<std::string> messages;
};

// The kind follows textureIndex, which the recording editor returns as the chosen entry: 1 gives
// "texture" and 0 gives "shape".
TEST_F(TextureTest, NewTexturesGetFreshGuidNamesOfTheChosenKind)
{
    edit(customBrush(2, 8));
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{8}-[0-9a-f]{8}-[0-9a-f]{8}\\.tif");
    std::set<std::string> names;
    // Index 1 comes twice, so a name already used for the same kind would leave fewer than three
    // names in the set.
    for (int index : {1, 0, 1}) {
        editor->textureIndex = index;
        editor->setTextureType();
        const std::string name = stored().customBrushName.asUTF8();
        EXPECT_TRUE(std::regex_match(name, form)) << name;
        names.insert(name);
        EXPECT_EQ(stored().customBrushType, IString(index == 1 ? u"texture" : u"shape"));
    }
    EXPECT_EQ(names.size(), 3u) << "every capture has a texture of its own";
}

TEST_F(TextureTest, ACapturedTextureIsStoredWithItsIconsAndAFailedStoreKeepsTheOldTexture)
{
    kyBrushPresetParameters r = customBrush(2, 8);
    r.customBrushName = IString(u"old.tif");
    edit(r);
    editor->textureIndex = 1;
    // Puts the capture mode and the window's capture flag on, so the checks after
    // textureCaptured() show that it ends both.
    setBrushCaptureMode(2);
    editor->captureOn = true;
    editor->textureCaptured();
    EXPECT_EQ(brushCaptureMode(), 0);
    EXPECT_FALSE(editor->captureOn);
    // A copy, not a reference: stored() reads the live record, whose name changes again at the
    // next setTextureType().
    const IString name = stored().customBrushName;
    ilImageRef texture = smallTexture();
    ASSERT_TRUE(editor->storeCapturedTexture(texture.get(), name, IString(u"TEXTURE")));
    const std::string file = manager.user + "/" + name.asUTF8();
    EXPECT_TRUE(run("tiffinfo " + shellQuoted(file)));
    // Python's sys.exit(False) ends with status 0 and sys.exit(True) with 1, so run() is true only
    // when both the size and the first pixel match.
    EXPECT_TRUE(
        run("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGBA'); "
            "sys.exit(im.size != (2, 1) or im.getpixel((0, 0)) != (200, 0, 0, 255))\" " +
            shellQuoted(file)));
    EXPECT_EQ(composer.saved.size(), 10u) << "five icons at two sizes";
    const ZnIconFileNames names = ZnBrushIconProvider::instance().textureIconFileNames(name);
    // Indexing the map adds a missing name with width 0, which fails the comparison. The number of
    // icons is therefore checked before these lookups.
    EXPECT_EQ(composer.saved[names.normal.asUTF8()], 2);
    EXPECT_EQ(composer.saved[doubleResolutionName(names.normal).asUTF8()], 4);
    EXPECT_TRUE(messages.empty());

    // The record now names a texture that has no file yet, and the failing store below has to go
    // back from it to the earlier name.
    editor->setTextureType();
    const IString failing = stored().customBrushName;
    const std::string away = manager.user + ".away";  // the folder gone: the write fails
    ASSERT_EQ(::rename(manager.user.c_str(), away.c_str()), 0);
    EXPECT_FALSE(editor->storeCapturedTexture(texture.get(), failing, IString(u"shape")));
    ASSERT_EQ(::rename(away.c_str(), manager.user.c_str()), 0);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"The captured texture could not be saved; the brush keeps its texture."}));
    EXPECT_EQ(stored().customBrushName, name) << "back to the texture that exists";
    // A null image is refused as well. The messages were compared before this call, so nothing is
    // claimed about a message for it.
    EXPECT_FALSE(editor->storeCapturedTexture(nullptr, failing, IString(u"shape")));
}

TEST_F(TextureTest, ImportsCopyUnderANewNameAndAMissingSourceCopiesNothing)
{
    const std::string source = dir / "archive";
    ::mkdir(source.c_str(), 0700);
    ilImageRef texture = smallTexture();
    ASSERT_TRUE(manager.saveTexture(texture.get(), IString(u"grain.tif")));
    // The file is moved, not copied, so the user folder no longer has it and the import can only
    // read it from source.
    ASSERT_TRUE(run("mv " + shellQuoted(manager.user + "/grain.tif") + " " + shellQuoted(source)));

    const IString copied = editor->importTexture(IString(u"grain.tif"), u8(source), IString(u"texture"));
    EXPECT_TRUE(run("tiffinfo " + shellQuoted(manager.user + "/" + copied.asUTF8())));
    EXPECT_EQ(composer.saved.size(), 10u);
    EXPECT_TRUE(editor->textureImage(copied));
    EXPECT_FALSE(editor->textureImage(IString()));

    // Emptied so that the checks below count only icons saved by the imports that follow.
    composer.saved.clear();
    const IString missing = editor->importTexture(IString(u"none.tif"), u8(source), IString(u"texture"));
    // A failed import still returns a new name; the absence of icons is what shows that nothing
    // was copied.
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_NE(missing, copied);
    EXPECT_TRUE(composer.saved.empty());
    editor->importTexture(IString(u"../archive/grain.tif"), u8(source + "/sub"), IString(u"texture"));
    EXPECT_TRUE(composer.saved.empty()) << "a name that is no plain name is not looked up";
}

TEST_F(TextureTest, CaptureMessagesByKind)
{
    const std::pair<int, const char*> kinds[] = {
        {0, "Please quit the capture mode before you switch to the other brush."},
        {1, "Please quit the capture mode before you close the dialog."},
        {2, "Please quit the capture mode before you reset the current brush."},
        {3, "Please quit the capture mode before you export the current brush."},
        {4, "Please quit the capture mode."},
    };
    for (const auto& [kind, text] : kinds) {
        // Cleared for each kind, so the comparison also proves that exactly one message was shown.
        messages.clear();
        ZnBrushEditorController::showCaptureBusyMessage(kind);
        EXPECT_EQ(messages, (std::vector<std::string>{text})) << kind;
    }
}

TEST(IconComposer, MaskKeepsTheTextureAndTheFrameShowsUnderIt)
{
    // A 2 x 1 texture (red, green) stretched over a 4 x 2 blue frame.
    const ZnIconPicture texture = rgba(2, 1, {255, 0, 0, 255, 0, 200, 0, 255});
    ZnIconPicture frame = rgba(4, 2, {});
    for (int i = 0; i < 8; ++i)
        frame.pixels.insert(frame.pixels.end(), {0, 0, 255, 255});
    ZnIconPicture mask;
    mask.width = 4;
    mask.height = 2;
    mask.channels = 1;
    // One byte of coverage per pixel. The upper row is full, none, about half and full; the lower
    // row is all zero, so only the frame shows there.
    mask.pixels = {255, 0, 128, 255, 0, 0, 0, 0};
    const ZnIconPicture icon = composeTextureIcon(texture, frame, mask);
    // The row length 4 is the icon's width: pixel (3, 1) starts at byte (1 * 4 + 3) * 4 = 28.
    auto at = [&icon](int x, int y) {
        const std::uint8_t* p = &icon.pixels[size_t((y * 4 + x) * 4)];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(1, 0), (std::vector<int>{0, 0, 255, 255})) << "no mask: the frame";
    // The stretched texture is red in columns 0 and 1 and green in 2 and 3. With coverage 128 of
    // 255, green gives 200 * 128 / 255 = 100 and the frame's blue gives 255 * 127 / 255 = 127.
    EXPECT_EQ(at(2, 0), (std::vector<int>{0, 100, 127, 255})) << "half the green over half the frame";
    EXPECT_EQ(at(3, 0), (std::vector<int>{0, 200, 0, 255}));
    EXPECT_EQ(at(3, 1), (std::vector<int>{0, 0, 255, 255}));

    // A four-channel mask counts by its alpha; a shape takes the colour.
    ZnIconPicture alphaMask = rgba(4, 2, {});
    // The colour bytes are 9 throughout, so a mask read from a colour channel instead of the alpha
    // would give other results.
    for (std::uint8_t a : mask.pixels)
        alphaMask.pixels.insert(alphaMask.pixels.end(), {9, 9, 9, a});
    const ZnIconPicture shape = composeShapeIcon(texture, frame, alphaMask, kyColorRGBA(1, 1, 0, 1));
    const std::uint8_t* p = &shape.pixels[0];
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 255, 0, 255}));
    // Byte 12 starts pixel (3, 0), where the mask is 255, so it is the texture and not the mask
    // that lets the frame through.
    p = &shape.pixels[12];  // green's first byte is 0: no coverage
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 255, 255}));

    // The name holds two dots, and the mark goes before the last one.
    EXPECT_EQ(doubleResolutionName(IString(u"palette_x.y.png")), IString(u"palette_x.y@2x.png"));
}
