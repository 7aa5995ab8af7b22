// Cursors made through the Win32 factory: standard ones, ".cur" files in
// any letter case, and PNG or TIFF pictures turned into cursors whose hot
// spot is the toolkit cursor's.

#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/resources/icon_file.h"
#include "ui/cursor.h"
#include "ui/image.h"
#include "win32_fixture.h"

#include <ftw.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kyUIWin32Test::Win32Test;

// A fresh folder under the test's TMPDIR, removed with everything in it.
class ScratchFolder {
public:
    // Makes the folder with mkdtemp. If that fails, m_path stays empty, and file() then yields
    // names directly under the root.
    ScratchFolder()
    {
        const char* tmp = ::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six trailing X
        // characters in place, so the template has to be a writable string rather than a literal.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/cursor.XXXXXX";
        if (::mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    // FTW_DEPTH visits the contents before their folder, because remove() fails on a folder that
    // still holds files. FTW_PHYS keeps the walk from following symbolic links out of the folder.
    ~ScratchFolder()
    {
        ::nftw(
            m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string file(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Widens each char to one UTF-16 unit without decoding, so it is right only for ASCII text such as
// the file names used here.
std::u16string utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A 6 x 4 cursor file whose own hot spot is (3, 2).
void writeCursorFile(const std::string& path)
{
    w32::IconFileImage image;
    image.width = 6;
    image.height = 4;
    image.cursor = true;
    image.hotX = 3;
    image.hotY = 2;
    // One value per pixel: 6 x 4 = 24.
    image.pixels.assign(24, 0xFF0000FFu);
    writeBytes(path, w32::writeIconFile(image));
}

// A 5 x 7 opaque picture saved through the encoder of the given type.
bool writePicture(const std::string& path, const char16_t* mimeType)
{
    // GDI+ reports the byte size of the encoder list first. That size also covers the strings
    // stored behind the structures, so the buffer is sized in bytes and not as count times the
    // structure size. MimeType points into this buffer, which must outlive the loop.
    Gdiplus::UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<std::uint8_t> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (Gdiplus::UINT i = 0; i < count; ++i) {
        if (std::u16string(encoders[i].MimeType) != mimeType)
            continue;
        Gdiplus::Bitmap bitmap(5, 7);
        Gdiplus::Rect all(0, 0, 5, 7);
        Gdiplus::BitmapData data;
        if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
            return false;
        // Stride is in bytes and a pixel takes four, so row y starts at element y * Stride / 4.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                static_cast<std::uint32_t*>(data.Scan0)[y * data.Stride / 4 + x] = 0xFF00FF00u;
        // The written pixels belong to the bitmap only once it is unlocked, so this has to come
        // before Save.
        bitmap.UnlockBits(&data);
        return bitmap.Save(utf16(path).c_str(), &encoders[i].Clsid) == Gdiplus::Ok;
    }
    // Reached when no installed encoder has the wanted type; callers assert on the result.
    return false;
}

struct HotSpot {
    unsigned x, y;
};

// GetIconInfo hands its caller two new bitmaps, which are deleted here so that repeated calls do
// not leak them. A false fIcon tells a cursor from an icon, and only a cursor has a hot spot of
// its own choosing.
HotSpot hotSpotOf(w32::HCURSOR cursor)
{
    w32::ICONINFO info{};
    EXPECT_TRUE(w32::GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    w32::DeleteObject(info.hbmColor);
    w32::DeleteObject(info.hbmMask);
    return {info.xHotspot, info.yHotspot};
}

class WinCursorTest : public Win32Test {
protected:
    // writePicture uses GDI+ before any cursor object exists, so the fixture holds a session of
    // its own for the whole test.
    void SetUp() override
    {
        Win32Test::SetUp();
        gdiplusAcquire();
    }
    void TearDown() override
    {
        gdiplusRelease();
        Win32Test::TearDown();
    }
    // As a member it outlives TearDown, so the files stay on disk until the toolkit has been
    // released.
    ScratchFolder folder;
};

TEST_F(WinCursorTest, FilesBecomeCursorsWithTheirHotSpot)
{
    // The upper-case extension checks that the ".cur" test ignores case; otherwise the file would
    // go down the picture path.
    writeCursorFile(folder.file("X.CUR"));
    ASSERT_TRUE(writePicture(folder.file("arrow.png"), u"image/png"));
    ASSERT_TRUE(writePicture(folder.file("arrow.tiff"), u"image/tiff"));
    struct Case {
        const char* file;
        kyUI::Point hotSpot;
        HotSpot expected;
        bool picture;
    };
    const Case cases[] = {
        // The file's own hot spot wins for a cursor file.
        {"X.CUR", kyUI::Point(0, 0), {3, 2}, false},
        // A picture's hot spot is the toolkit cursor's, truncated.
        {"arrow.png", kyUI::Point(2.9, 6.5), {2, 6}, true},
        {"arrow.tiff", kyUI::Point(4, 1.2), {4, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ky::RefPtr<kyUI::Cursor> cursor(new kyUI::Cursor(u"test", utf16(folder.file(c.file)).c_str(), c.hotSpot));
        // With no cursor set beforehand, the non-null handle read back below can only come from
        // activate().
        w32::SetCursor(nullptr);
        ASSERT_TRUE(cursor->activate());
        const w32::HCURSOR handle = w32::GetCursor();
        ASSERT_NE(nullptr, handle);
        const HotSpot hot = hotSpotOf(handle);
        EXPECT_EQ(c.expected.x, hot.x);
        EXPECT_EQ(c.expected.y, hot.y);
        // Only the picture path stores a size in the toolkit cursor, so a cursor file has none to
        // check.
        if (c.picture) {
            EXPECT_EQ(5, cursor->size().x);
            EXPECT_EQ(7, cursor->size().y);
        }
    }
}

TEST_F(WinCursorTest, StandardCursorsAreTheSystemOnes)
{
    // Kind 1 is the second entry of the standard cursor table, the cross.
    ky::RefPtr<kyUI::Cursor> cross(new kyUI::Cursor(1));
    ASSERT_TRUE(cross->activate());
    EXPECT_EQ(w32::LoadCursorW(nullptr, w32::IDC_CROSS), w32::GetCursor());
}

TEST_F(WinCursorTest, ImageCursorsTakeTheImageSize)
{
    std::vector<std::uint32_t> pixels(3 * 2, 0xFF0000FFu);
    ky::RefPtr<kyUI::Image> image(kyUI::Image::createImage(3, 2, pixels.data()));
    // An image cursor goes through the same bitmap conversion as a picture file, but takes its
    // pixels from memory.
    ky::RefPtr<kyUI::Cursor> cursor(new kyUI::Cursor(u"image", image.get(), kyUI::Point(1, 1)));
    ASSERT_TRUE(cursor->activate());
    EXPECT_EQ(3, cursor->size().x);
    EXPECT_EQ(2, cursor->size().y);
    const HotSpot hot = hotSpotOf(w32::GetCursor());
    EXPECT_EQ(1u, hot.x);
    EXPECT_EQ(1u, hot.y);
}

TEST_F(WinCursorTest, UnreadableFilesGiveNoCursor)
{
    writeBytes(folder.file("broken.png"), {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    // A known cursor is put in place first, so each failed activation can be shown to leave it
    // untouched.
    w32::SetCursor(w32::LoadCursorW(nullptr, w32::IDC_ARROW));
    // A ".cur" name that is no file is looked up among the resources.
    for (const char* name : {"broken.png", "missing.png", "missing.cur"}) {
        SCOPED_TRACE(name);
        ky::RefPtr<kyUI::Cursor> cursor(new kyUI::Cursor(u"bad", utf16(folder.file(name)).c_str(), kyUI::Point()));
        EXPECT_FALSE(cursor->load());
        EXPECT_FALSE(cursor->activate());
        EXPECT_EQ(w32::LoadCursorW(nullptr, w32::IDC_ARROW), w32::GetCursor());
    }
}

TEST_F(WinCursorTest, RestorePutsBackTheReplacedCursor)
{
    const w32::HCURSOR arrow = w32::LoadCursorW(nullptr, w32::IDC_ARROW);
    w32::SetCursor(arrow);
    // Kind 2 is the text beam. Activating it remembers the arrow as the cursor to put back.
    ky::RefPtr<kyUI::Cursor> beam(new kyUI::Cursor(2));
    ASSERT_TRUE(beam->activate());
    EXPECT_EQ(w32::LoadCursorW(nullptr, w32::IDC_IBEAM), w32::GetCursor());
    beam->restore();
    EXPECT_EQ(arrow, w32::GetCursor());
    // The handle is forgotten: activating again changes nothing.
    EXPECT_TRUE(beam->activate());
    EXPECT_EQ(arrow, w32::GetCursor());
}

}  // namespace
