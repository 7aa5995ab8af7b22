// The image clipboard on a real X server, seen from another X client:
// xclip takes the copied TIFF and BMP, and PIL and tiffinfo read them; an
// image xclip offers is what a paste gives.
#include <gtest/gtest.h>  // before X headers, which define None

#include "app/shell/clipboard.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include "platform/x11/tests/x11_fixture.h"  // after the above: X macros clash with their names

#include <X11/extensions/Xfixes.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Paint-core words: alpha in bits 24-31, red in bits 0-7.
constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kBlue = 0xffff0000u;
constexpr std::uint32_t kClear = 0x00000000u;

// "r,g,b,a" of every pixel, top row first, as PIL reads the file.
const char kPrintPixels[] =
    "import sys\n"
    "from PIL import Image\n"
    "image = Image.open(sys.argv[1]).convert('RGBA')\n"
    "print(' '.join('%d,%d,%d,%d' % p for p in image.getdata()))\n";

// An RGBA TIFF of three pixels as another program writes it: red, blue,
// and a clear one.
const char kWriteTiff[] =
    "import sys\n"
    "from PIL import Image\n"
    "image = Image.new('RGBA', (3, 1))\n"
    "image.putdata([(255, 0, 0, 255), (0, 0, 255, 255), (0, 255, 0, 0)])\n"
    "image.save(sys.argv[1], format='TIFF')\n";

bool onPath(const char* path) { return access(path, X_OK) == 0; }

std::string temporaryPath(const char* stem)
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + stem + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0)
        close(fd);
    return path;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

pid_t spawn(std::vector<const char*> argv, const char* input, const char* output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input ? input : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output ? output : "/dev/null", O_WRONLY | O_TRUNC, 0);
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program that needs nothing from the back end; true when it
// exited with 0.
bool run(std::vector<const char*> argv, const char* output = nullptr)
{
    const pid_t pid = spawn(std::move(argv), nullptr, output);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ClipboardOnXTest : public x11test::X11Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xclip", "/usr/bin/tiffinfo", "/usr/bin/python3"})
            if (!onPath(tool))
                GTEST_SKIP() << "needs Xvfb, xclip, tiffinfo and Python with PIL";
        X11Test::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gdiplusAcquire());
        m_gdiplus = true;
    }
    void TearDown() override
    {
        if (m_owner > 0) {
            kill(m_owner, SIGTERM);
            waitpid(m_owner, nullptr, 0);
        }
        for (const std::string& path : m_files)
            unlink(path.c_str());
        if (m_gdiplus)
            gdiplusRelease();
        X11Test::TearDown();
    }

    std::string file(const char* stem) { return m_files.emplace_back(temporaryPath(stem)); }

    // Runs xclip to read the clipboard in one format into a file while the
    // back end answers its requests; true when xclip succeeded.
    bool readWithXclip(const char* target, const std::string& output)
    {
        const pid_t pid =
            spawn({"/usr/bin/xclip", "-selection", "clipboard", "-t", target, "-o"}, nullptr, output.c_str());
        if (pid <= 0)
            return false;
        int status = 0;
        for (int quiet = 0; quiet < 40;) {
            m_backend->pumpNativeEvents();
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!m_backend->waitForEvents(250))
                ++quiet;
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }

    // Starts xclip as the clipboard's owner of a file's bytes in one format;
    // returns once the server reports the new owner.
    bool offerWithXclip(const char* target, const std::string& input)
    {
        int fixesEvent = 0, fixesError = 0;
        if (!XFixesQueryExtension(m_user, &fixesEvent, &fixesError))
            return false;
        const Atom clipboard = XInternAtom(m_user, "CLIPBOARD", False);
        XFixesSelectSelectionInput(m_user, DefaultRootWindow(m_user), clipboard, XFixesSetSelectionOwnerNotifyMask);
        XSync(m_user, False);
        m_owner =
            spawn({"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i"}, input.c_str(), nullptr);
        if (m_owner <= 0)
            return false;
        for (int quiet = 0; quiet < 40;) {
            while (XPending(m_user)) {
                XEvent event;
                XNextEvent(m_user, &event);
                if (event.type == fixesEvent + XFixesSelectionNotify &&
                    reinterpret_cast<XFixesSelectionNotifyEvent&>(event).owner != None)
                    return true;
            }
            pollfd p{ConnectionNumber(m_user), POLLIN, 0};
            if (poll(&p, 1, 250) <= 0)
                ++quiet;
        }
        return false;
    }

    // The pixels PIL reads from a file, each as "r,g,b,a".
    std::vector<std::string> pixelsOf(const std::string& path)
    {
        const std::string listing = file("pixels");
        std::vector<std::string> pixels;
        if (!run({"/usr/bin/python3", "-c", kPrintPixels, path.c_str()}, listing.c_str()))
            return pixels;
        std::istringstream words(contents(listing));
        for (std::string pixel; words >> pixel;)
            pixels.push_back(pixel);
        return pixels;
    }
    static std::string alphaOf(const std::string& pixel) { return pixel.substr(pixel.rfind(',') + 1); }

    static ilImageRef image(int width, int height, const std::vector<std::uint32_t>& words)
    {
        ilImageRef result(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
        std::memcpy(static_cast<ilMBMemoryImg*>(result.get())->getBuffer(), words.data(), words.size() * 4);
        return result;
    }

    pid_t m_owner = -1;
    bool m_gdiplus = false;
    std::vector<std::string> m_files;
};

TEST_F(ClipboardOnXTest, AnotherClientReadsATransparentTiffAndAWhiteBackedBmp)
{
    // Rows run bottom-up: the top row is red then clear, the bottom row blue
    // then half-transparent red.
    ilImageRef source = image(2, 2, {kBlue, 0x80000080u, kRed, kClear});
    ASSERT_TRUE(ZnWinClipboard::instance().copyImage(source.get()));

    const std::string tiff = file("copied-tiff");
    ASSERT_TRUE(readWithXclip("image/tiff", tiff));
    const std::vector<std::string> tiffPixels = pixelsOf(tiff);
    ASSERT_EQ(tiffPixels.size(), 4u);
    EXPECT_EQ(tiffPixels[0], "255,0,0,255");
    EXPECT_EQ(alphaOf(tiffPixels[1]), "0");
    EXPECT_EQ(tiffPixels[2], "0,0,255,255");
    EXPECT_EQ(alphaOf(tiffPixels[3]), "128");

    const std::string info = file("tiffinfo");
    ASSERT_TRUE(run({"/usr/bin/tiffinfo", tiff.c_str()}, info.c_str()));
    const std::string described = contents(info);
    EXPECT_NE(described.find("Samples/Pixel: 4"), std::string::npos) << described;
    EXPECT_NE(described.find("Extra Samples: 1<"), std::string::npos) << described;

    const std::string bmp = file("copied-bmp");
    ASSERT_TRUE(readWithXclip("image/bmp", bmp));
    const std::vector<std::string> bmpPixels = pixelsOf(bmp);
    ASSERT_EQ(bmpPixels.size(), 4u);
    EXPECT_EQ(bmpPixels[0], "255,0,0,255");
    EXPECT_EQ(bmpPixels[1], "255,255,255,255");
    EXPECT_EQ(bmpPixels[2], "0,0,255,255");
    // Half red over white: red full, green and blue about half.
    EXPECT_TRUE(bmpPixels[3] == "255,127,127,255" || bmpPixels[3] == "255,128,128,255") << bmpPixels[3];
}

TEST_F(ClipboardOnXTest, PasteTakesTheTiffAnotherClientOffers)
{
    const std::string tiff = file("offered-tiff");
    ASSERT_TRUE(run({"/usr/bin/python3", "-c", kWriteTiff, tiff.c_str()}));
    ASSERT_TRUE(offerWithXclip("image/tiff", tiff));

    EXPECT_TRUE(ZnWinClipboard::instance().hasImage());
    ilImageRef pasted = ZnWinClipboard::instance().pasteImage();
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->getXsize(), 3);
    ASSERT_EQ(pasted->getYsize(), 1);
    ASSERT_EQ(pasted->getCsize(), 4);
    std::uint32_t words[3];
    readImageRow(pasted.get(), 0, words, 3);
    EXPECT_EQ(words[0], kRed);
    EXPECT_EQ(words[1], kBlue);
    EXPECT_EQ(words[2] >> 24, 0u);
}

}  // namespace
