#pragma once
// What the program's tests on a real X server (a private Xvfb) share:
// finding the program's window, reading the screen, the window manager's
// close, and outside tools (xdotool) run on the private display. Include
// after the program's own headers: Xlib's macros would rename words in them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace x11_session {

inline bool onPath(const char* program)
{
    const char* path = ::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// A viewable top-level window with the title.
// The main frame's title begins with the program's name; the document's
// name and the zoom follow.
constexpr const char* kMainFrameTitle = "Varnholt Quillmarch Brisk - ";

// The first viewable top-level window titled `title` (or, with `prefix`,
// whose title begins with it).
inline Window findViewableWindow(Display* display, const char* title, bool prefix = false)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            XFetchName(display, children[i], &name) && name) {
            if (prefix ? std::strncmp(name, title, std::strlen(title)) == 0 : std::strcmp(name, title) == 0)
                found = children[i];
        }
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

// A part of the screen as rows of 0xRRGGBB words, top row first.
struct ScreenPart {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int screenX, int screenY) const
    {
        return pixels[static_cast<std::size_t>(screenY - y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(screenX - x)];
    }
    bool operator==(const ScreenPart& other) const { return pixels == other.pixels; }
};

inline ScreenPart readScreen(Display* display, int x, int y, int width, int height)
{
    ScreenPart part;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return part;
    part.x = x;
    part.y = y;
    part.width = width;
    part.height = height;
    part.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Words as this machine stores them can be copied; else pixel by pixel.
    const bool plainWords = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000ul &&
                            image->green_mask == 0xFF00ul && image->blue_mask == 0xFFul &&
                            image->byte_order == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst);
    for (int row = 0; row < height; ++row) {
        const char* line = image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
        for (int column = 0; column < width; ++column) {
            std::uint32_t word = 0;
            if (plainWords)
                std::memcpy(&word, line + 4 * column, 4);
            else
                word = std::uint32_t(XGetPixel(image, column, row));
            part.pixels.push_back(word & 0xFFFFFFu);
        }
    }
    XDestroyImage(image);
    return part;
}

// The screen pixel as 0xRRGGBB.
// The place of a shown pop-up (a viewable top-level window the window
// manager is to leave alone, as menus are), polled for; x is -1 when none
// came.
inline XRectangle shownPopup(Display* display)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XRectangle found{-1, -1, 0, 0};
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && found.x < 0; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
                    found = XRectangle{static_cast<short>(a.x), static_cast<short>(a.y),
                                       static_cast<unsigned short>(a.width), static_cast<unsigned short>(a.height)};
            }
            if (children)
                XFree(children);
        }
        if (found.x >= 0)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return XRectangle{-1, -1, 0, 0};
}

inline unsigned long screenPixel(Display* display, int x, int y)
{
    const ScreenPart part = readScreen(display, x, y, 1, 1);
    return part.pixels.empty() ? ~0ul : part.pixels.front();
}

// What a window manager sends when the user closes the window.
inline void requestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Runs the program from PATH with its output discarded; its exit code, or
// -1 when it did not exit normally.
inline int runCommand(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Asks until the answer is yes, for at most ten seconds: a bound for the
// program to catch up with its input, not a delay.
template <typename Question>
bool eventually(Question question)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (question())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return question();
}

}  // namespace x11_session
