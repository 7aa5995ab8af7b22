// Panel scenes on a real X server: what PIL reads from the screen is the
// image the headless back end composes for the same panel, because both
// come from one drawing path.
#include <gtest/gtest.h>  // before X headers, which define None

#include "platform/x11/x11_backend.h"
#include "platform/x11/xvfb/xvfb_server.h"
#include "ui/color.h"
#include "ui/image.h"
#include "ui/rep.h"
#include "ui/win32/layered_windows.h"
#include "ui/win32/win_coordinates.h"
#include "win32_fixture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>  // last: its macros stay out of the headers above

extern char** environ;

using namespace kyUI;
using kyUIWin32Test::RecordingPanel;
using kyUIWin32Test::Win32Test;

namespace {

class SwatchItem : public WindowLayoutItem {
public:
    SwatchItem(int r, int g, int b) : WindowLayoutItem("swatch") { makeColor(color, r, g, b, 255); }
    bool updateHook(WindowUpdateContext& context) override
    {
        Image::fillRect(context.target, color.get(), frame(), false);
        return true;
    }
    ky::RefPtr<Color> color;
};

std::string temporaryPath(const char* stem)
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + stem + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0)
        close(fd);
    return path;
}

bool runScript(std::vector<std::string> args)
{
    args.insert(args.begin(), {"/usr/bin/python3", QM_SCREEN_COMPARE_SCRIPT});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int status = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PanelsOnXvfbTest : public Win32Test {
protected:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/python3", X_OK) != 0)
            GTEST_SKIP() << "needs Xvfb and Python";
        Win32Test::SetUp();
    }
    void TearDown() override
    {
        panel.reset();
        w32test::runUntilIdle();
        w32::installBackend(nullptr);
        backend.reset();
        server.reset();
        for (const std::string& path : files)
            unlink(path.c_str());
        if (factory)
            Win32Test::TearDown();
    }

    // A pane with rounded corners in one colour, holding three swatches.
    void makeRoundedPane(bool layered)
    {
        setLayeredWindowsEnabled(layered);
        panel = new RecordingPanel;
        for (int& radius : panel->style()->cornerRadii)
            radius = 12;
        makeColor(paneColor, 40, 90, 160, 255);
        panel->rootLayout()->rep()->setColor(paneColor.get());
        panel->rootLayout()->setFrame(paneFrame());
        panel->setDeferEnabled(false);
        const int colours[3][3] = {{200, 30, 40}, {30, 180, 60}, {240, 220, 20}};
        for (int i = 0; i < 3; ++i) {
            ky::RefPtr<SwatchItem> swatch(new SwatchItem(colours[i][0], colours[i][1], colours[i][2]));
            swatch->setPosition(15 + 45 * i, 20 + 25 * i)->setSize(40, 30);
            panel->rootLayout()->appendItem(swatch.get());
        }
        panel->createImpl();
        w32test::runUntilIdle();
    }
    static Rectangle paneFrame() { return Rectangle(60, 300, 160, 120); }
    // The headless image of the pane as a PNG, its colours alone.
    std::string headlessPng()
    {
        w32::PixelImage image = w32test::windowImage(handleOf(panel.get()));
        // The first swatch, 15..55 across and rows 70..100 from the top.
        EXPECT_EQ(image.pixels[85 * image.width + 30] & 0xFFFFFFu, 0xC81E28u);
        // Outside the rounded corner: the key colour.
        EXPECT_EQ(image.pixels[0] & 0xFFFFFFu, 0u);
        for (auto& pixel : image.pixels)
            pixel |= 0xFF000000u;
        const std::string path = keep(temporaryPath("headless-pane"));
        return w32test::savePng(image, path.c_str()) ? path : std::string();
    }
    void startXServer()
    {
        server = std::make_unique<x11test::XvfbServer>();
        ASSERT_TRUE(server->running());
        backend = w32::X11Backend::open(server->name().c_str());
        ASSERT_TRUE(backend);
        w32::installBackend(backend.get());
    }
    // Lets the server show every request and the layer paint what follows.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            w32test::runUntilIdle();
            backend->sync();
            backend->pumpNativeEvents();
            backend->waitForEvents(50);
            backend->pumpNativeEvents();
        }
        w32test::runUntilIdle();
        backend->sync();
    }
    w32::RECT paneRect()
    {
        w32::RECT r{};
        w32::GetWindowRect(handleOf(panel.get()), &r);
        return r;
    }
    // How many pixels of the pane on the X screen differ from the PNG.
    int differingPixels(const std::string& expected, const std::string& background = std::string())
    {
        const w32::RECT r = paneRect();
        const std::string out = keep(temporaryPath("differing"));
        std::vector<std::string> args{
            "compare", server->name(), std::to_string(r.left), std::to_string(r.top), expected, out};
        if (!background.empty())
            args.push_back(background);
        if (!runScript(args))
            return -1;
        std::ifstream in(out);
        int count = -1;
        in >> count;
        return count;
    }
    const std::string& keep(const std::string& path)
    {
        files.push_back(path);
        return files.back();
    }

    ky::RefPtr<RecordingPanel> panel;
    ky::RefPtr<Color> paneColor;
    std::unique_ptr<x11test::XvfbServer> server;
    std::unique_ptr<w32::X11Backend> backend;
    std::vector<std::string> files;
};

TEST_F(PanelsOnXvfbTest, AnOpaqueRoundedPaneShowsTheHeadlessPixels)
{
    makeRoundedPane(false);
    const std::string expected = headlessPng();
    ASSERT_FALSE(expected.empty());
    panel.reset();
    w32test::runUntilIdle();

    startXServer();
    makeRoundedPane(false);
    settle();
    EXPECT_EQ(differingPixels(expected), 0);
}

TEST_F(PanelsOnXvfbTest, AColourKeyedRoundedPaneShowsTheScreenThroughItsCorners)
{
    makeRoundedPane(true);
    const std::string expected = headlessPng();
    ASSERT_FALSE(expected.empty());
    panel.reset();
    w32test::runUntilIdle();

    startXServer();
    // A root window in a colour of its own, so that the corners show
    // something other than black.
    Display* display = backend->display();
    XSetWindowBackground(display, DefaultRootWindow(display), 0x80A040);
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);
    // What the screen shows where the pane will be.
    const w32::RECT r = toRect(flipScreenRect(nullptr, paneFrame()));
    const std::string background = keep(temporaryPath("background"));
    ASSERT_TRUE(runScript({"grab", server->name(), std::to_string(r.left), std::to_string(r.top),
                           std::to_string(r.right - r.left), std::to_string(r.bottom - r.top), background}));
    makeRoundedPane(true);
    settle();
    ASSERT_EQ(paneRect().left, r.left);
    ASSERT_EQ(paneRect().top, r.top);
    EXPECT_EQ(differingPixels(expected, background), 0);
}

}  // namespace
