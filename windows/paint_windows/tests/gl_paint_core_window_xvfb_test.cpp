// The OpenGL paint-core window on a real X server: its frame is what a
// screenshot taken by another program (PIL) finds on the screen.
#include <gtest/gtest.h>  // before X headers, which define None

#include "canvas/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "platform/wgl/wgl.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/xvfb/xvfb_server.h"
#include "windows/paint_windows/paint_core_window.h"
#include "windows/paint_windows/tests/paint_windows_fixture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

// Handed to posix_spawn, so Python runs with the test's own environment.
extern char** environ;

using namespace w32;
using paintcore::PaintManager;

namespace {

bool wantOpenGL() { return true; }

// "r g b" of the screen pixel at (x, y), read by PIL from the display.
std::string screenshotPixel(const std::string& display, int x, int y)
{
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkstemp writes the real name over the six X's
    // in place, so output names the file from then on.
    std::string output = std::string(folder && *folder ? folder : "/tmp") + "/pixel-XXXXXX";
    const int fd = mkstemp(output.data());
    if (fd < 0)
        return {};
    // Only the name is needed; the script opens the file again by itself.
    close(fd);
    // Run with -c, the script finds "-c" in sys.argv[0], so the display is argument 1, the point 2
    // and 3, and the output path 4.
    const std::string script =
        "import sys\nfrom PIL import ImageGrab\n"
        "image = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
        "r, g, b = image.getpixel((int(sys.argv[2]), int(sys.argv[3])))\n"
        "open(sys.argv[4], 'w').write('%d %d %d' % (r, g, b))\n";
    const std::string xs = std::to_string(x), ys = std::to_string(y);
    // These pointers reach into the strings above, which is why the numbers are kept in xs and ys:
    // temporaries would be gone before the spawn.
    char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>("-c"),
                    const_cast<char*>(script.c_str()),     const_cast<char*>(display.c_str()),
                    const_cast<char*>(xs.c_str()),         const_cast<char*>(ys.c_str()),
                    const_cast<char*>(output.c_str()),     nullptr};
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid)
        return {};
    // When the script wrote nothing, the file mkstemp made is still empty and so is the result.
    std::ifstream in(output);
    std::string pixel;
    std::getline(in, pixel);
    unlink(output.c_str());
    return pixel;
}

TEST(GLPaintCoreWindowOnXvfb, TheLayerIsOnTheXScreen)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "needs Xvfb and Python";
    // Declared before the backend and so destroyed after it: the display outlives the connection
    // to it.
    x11test::XvfbServer server;
    ASSERT_TRUE(server.running());
    std::unique_ptr<X11Backend> backend = X11Backend::open(server.name().c_str());
    ASSERT_TRUE(backend);
    // The unique_ptr keeps ownership and the pointer is only lent, so both the skip path and the
    // end of the test put nullptr back before the backend goes.
    installBackend(backend.get());
    if (!installOpenGLPixelFormats()) {
        installBackend(nullptr);
        GTEST_SKIP() << "no OpenGL here";
    }
    // A plain TEST has no fixture to install the host callbacks that make the views, so it is done
    // here.
    installPaintCoreHostCallbacks();
    PaintManager& manager = PaintManager::Instance();
    manager.Startup();
    ZnWin32PaintCoreWindow::setOpenGLViewQuery(wantOpenGL);
    {
        // The inner scope ends the window objects before the backend is taken away below.
        PaintWindowsHost host;
        ASSERT_TRUE(host.createTopLevel());
        Preview preview;
        ASSERT_TRUE(preview.createIn(host.handle(), 40, 30));
        ASSERT_TRUE(preview.hasOpenGLContext());
        paintcore::LayerStack* stack = manager.GetLayerStack(preview.stackIndex());
        ASSERT_NE(stack, nullptr);
        stack->SetFillColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
        manager.FillCurrentLayer(preview.stackIndex());
        InvalidateRect(preview.handle(), nullptr, FALSE);
        w32test::runUntilIdle();
        backend->sync();
        // Events from the server may ask for another paint, so the idle run and the sync are
        // repeated before the screenshot is taken.
        backend->pumpNativeEvents();
        w32test::runUntilIdle();
        backend->sync();

        // The host sits at (50, 50) and the preview at its top left corner.
        EXPECT_EQ(screenshotPixel(server.name(), 50 + 20, 50 + 15), "255 0 0");
        // The preview covers 40 x 30 pixels from (50, 50). The points (150, 150) and (170, 150)
        // lie outside it but inside the 300 x 200 host.
        EXPECT_EQ(screenshotPixel(server.name(), 50 + 100, 50 + 100),
                  screenshotPixel(server.name(), 50 + 120, 50 + 100))
            << "the host around it is one colour";
        DestroyWindow(preview.handle());
        DestroyWindow(host.handle());
    }
    ZnWin32PaintCoreWindow::setOpenGLViewQuery(nullptr);
    installBackend(nullptr);
}

}  // namespace
