#include "platform/x11/x11_backend.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/drop_files.h"
#include "platform/w32/window/icon_picture.h"
#include "platform/w32/window/windows.h"
#include "platform/x11/clipboard_formats.h"
#include "platform/x11/cursor_image.h"
#include "platform/x11/gl_child_windows.h"
#include "platform/x11/image_presenter.h"
#include "platform/x11/native_wakeup.h"
#include "platform/x11/virtual_keys.h"
#include "platform/x11/x_errors.h"
#include "platform/x11/xdnd_target.h"
#include "platform/x11/xinput_pointers.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <poll.h>

#include <algorithm>
#include <optional>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace w32 {

namespace {

// Selection transfers: no more bytes than this, no more waiting than this.
constexpr long selectionByteCap = 64L * 1024 * 1024;
constexpr int selectionWaitMilliseconds = 2000;
constexpr int wheelNotch = 120;
// Incremental clipboard transfers: the chunk size, and how many requestors
// may be served at once (the oldest is dropped beyond that).
constexpr std::size_t incrementalChunkBytes = 256 * 1024;
constexpr std::size_t incrementalTransferCap = 8;

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// A point of an X window (whose area starts with the menu bar) measured
// from the window's outer corner, as the window layer places it.
POINT fromWindowCorner(const TopLevelState& state, LONG x, LONG y)
{
    return POINT{x + state.client.left - state.window.left, y + state.client.top - state.window.top};
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string utf8Of(const std::u16string& text)
{
    std::vector<unsigned char> units(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        units[2 * i] = static_cast<unsigned char>(text[i]);
        units[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    const auto bytes = x11::toSelectionBytes(x11::clipboardUnicodeText, units);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Menus, tooltips and covers: caption-less pop-ups the window manager must
// leave alone.
bool overrideRedirect(const TopLevelState& s) { return (s.style & WS_POPUP) && !(s.style & WS_CAPTION); }

// A window size limit as a size of the X window: the frame the window
// manager draws instead is taken off, and X sizes are at least 1.
SIZE trackedSize(const TopLevelState& s, SIZE windowSize)
{
    const LONG frameWidth = width(s.window) - width(s.client);
    const LONG frameHeight = height(s.window) - height(s.client);
    return SIZE{std::clamp<LONG>(windowSize.cx - frameWidth, 1, 32767),
                std::clamp<LONG>(windowSize.cy - frameHeight, 1, 32767)};
}

}  // namespace

struct X11Backend::Native {
    HWND hwnd = nullptr;
    Window xid = 0;
    GC gc = nullptr;
    XIC inputContext = nullptr;
    bool hasState = false;
    TopLevelState state;
    RECT shown{};  // the client rectangle the X window has
    // The serial of the last request that moved or sized the X window:
    // events the server made before it took that request measured the
    // pointer against the window's earlier place.
    unsigned long placeRequest = 0;
    bool mapped = false;
    // The window manager holds the window maximised: the place it gives is
    // taken as it is, and the window asks for no other.
    bool managerMaximized = false;
    bool fullScreen = false;  // asked of the window manager
    std::unique_ptr<x11::ImagePresenter> image;
    bool layered = false;  // WS_EX_LAYERED when the X window was made
    bool lookSet = false;  // a layered window shows nothing before its look
    LayeredLook look;
    // The size limits last given to the window manager (none when both 0).
    SIZE hintedMin{};
    SIZE hintedMax{};
};

struct X11Backend::OutgoingTransfer {
    Window requestor = 0;
    Atom property = 0;
    Atom target = 0;
    std::vector<unsigned char> bytes;
    std::size_t sent = 0;
};

struct X11Backend::Action {
    enum Kind { Mouse, Key, Close, Move, Activate, Pointer, Show, DragOver, Drop, Repaint } kind = Mouse;
    int showCommand = 0;
    InjectedMouse mouse = InjectedMouse::Move;
    int button = 0;
    POINT point{};
    int wheel = 0;
    int virtualKey = 0;
    bool down = false;
    char16_t text[3] = {};
    HWND hwnd = nullptr;
    // Mouse: where the pointer is, from the window's outer corner; it
    // becomes a screen point only when it is handed over, from the place
    // the window has then. Without a window (its X window was destroyed
    // before its events were read), or when the server made the event
    // before it took the window's latest place (`serial`: the last of our
    // requests it had taken), the event's root position is the screen point,
    // and the layer gives it to whatever window is there now.
    POINT inWindow{};
    unsigned long serial = 0;
    RECT rect{};  // Move: the window on the screen; Repaint: the client area to draw again
    x11::PointerFrame pointer;
    std::vector<std::string> paths;  // Drop
};

// Pen and touch devices by source id, and the state of their frames.
struct X11Backend::Pointers {
    int opcode = -1;  // XInput's major opcode; -1 without XInput 2.2
    std::map<int, x11::PointerDevice> devices;
    x11::PointerFrames frames;
};

std::unique_ptr<X11Backend> X11Backend::open(const char* displayName)
{
    x11::installErrorLogger();
    XInitThreads();
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    return std::unique_ptr<X11Backend>(new X11Backend(display));
}

X11Backend::X11Backend(Display* display) : m_display(display)
{
    // Held keys repeat as presses without releases, as on Windows.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(m_display, True, &supported);
    XSetLocaleModifiers("");
    m_inputMethod = XOpenIM(m_display, nullptr, nullptr, nullptr);
    m_pointers = std::make_unique<Pointers>();
    m_pointers->frames.setHimetricPerPixel(2540.0 / screenDpi());
    m_xdnd = std::make_unique<x11::XdndTarget>(m_display);
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (XQueryExtension(m_display, "XInputExtension", &m_pointers->opcode, &event, &error) &&
        XIQueryVersion(m_display, &major, &minor) != Success)
        m_pointers->opcode = -1;
    if (major < 2 || (major == 2 && minor < 2))
        m_pointers->opcode = -1;
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_selectionWindow = XCreateWindow(m_display, DefaultRootWindow(m_display), -10, -10, 1, 1, 0, CopyFromParent,
                                      InputOnly, CopyFromParent, CWEventMask, &attributes);
    int randrError = 0;
    if (XRRQueryExtension(m_display, &m_randrEventBase, &randrError))
        XRRSelectInput(m_display, DefaultRootWindow(m_display),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        m_randrEventBase = -1;
    m_wakeup = std::make_unique<x11::NativeWakeup>(ConnectionNumber(m_display));
    m_glChildren = std::make_unique<x11::GLChildWindows>(m_display);
}

X11Backend::~X11Backend()
{
    m_wakeup.reset();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Before the windows they live in.
    m_glChildren.reset();
    for (auto& entry : m_natives) {
        Native& n = *entry.second;
        n.image.reset();
        if (n.inputContext)
            XDestroyIC(n.inputContext);
        if (n.gc)
            XFreeGC(m_display, n.gc);
        if (n.xid)
            XDestroyWindow(m_display, n.xid);
    }
    m_natives.clear();
    if (m_inputMethod)
        XCloseIM(static_cast<XIM>(m_inputMethod));
    XDestroyWindow(m_display, m_selectionWindow);
    if (m_blankCursor)
        XFreeCursor(m_display, m_blankCursor);
    if (m_imageCursor)
        XFreeCursor(m_display, m_imageCursor);
    for (const auto& entry : m_systemCursors)
        if (entry.second)
            XFreeCursor(m_display, entry.second);
    XCloseDisplay(m_display);
}

X11Backend::Native* X11Backend::findNative(unsigned long xid)
{
    for (auto& entry : m_natives)
        if (entry.second->xid == xid)
            return entry.second.get();
    return nullptr;
}

bool X11Backend::measuredAtLatestPlace(HWND hwnd, unsigned long serial)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(hwnd);
    return it != m_natives.end() && serial >= it->second->placeRequest;
}

unsigned long X11Backend::nativeWindow(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(hwnd);
    return it == m_natives.end() ? 0 : it->second->xid;
}

std::vector<MonitorDescription> X11Backend::monitors()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Window root = DefaultRootWindow(m_display);
    std::vector<MonitorDescription> result;
    int count = 0;
    XRRMonitorInfo* list = XRRGetMonitors(m_display, root, True, &count);
    for (int i = 0; list && i < count; ++i) {
        MonitorDescription m;
        m.monitor = RECT{list[i].x, list[i].y, list[i].x + list[i].width, list[i].y + list[i].height};
        m.primary = list[i].primary != 0;
        result.push_back(m);
    }
    if (list)
        XRRFreeMonitors(list);
    if (result.empty()) {
        const int screen = DefaultScreen(m_display);
        result.push_back(MonitorDescription{
            RECT{0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)}, RECT{}, true, {}});
    }
    std::stable_partition(result.begin(), result.end(), [](const MonitorDescription& m) { return m.primary; });
    result.front().primary = true;
    for (std::size_t i = 1; i < result.size(); ++i)
        result[i].primary = false;
    // The window manager's work area of the first desktop, clipped to each
    // monitor; the whole monitor without one.
    RECT work{};
    bool haveWork = false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, root, atom(m_display, "_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 32 && items >= 4) {
        const long* v = reinterpret_cast<const long*>(data);
        work = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
                    static_cast<LONG>(v[1] + v[3])};
        haveWork = true;
    }
    if (data)
        XFree(data);
    for (std::size_t i = 0; i < result.size(); ++i) {
        MonitorDescription& m = result[i];
        m.work = m.monitor;
        if (haveWork) {
            const RECT clipped{std::max(m.monitor.left, work.left), std::max(m.monitor.top, work.top),
                               std::min(m.monitor.right, work.right), std::min(m.monitor.bottom, work.bottom)};
            if (clipped.left < clipped.right && clipped.top < clipped.bottom)
                m.work = clipped;
        }
        const std::string name = "\\\\.\\DISPLAY" + std::to_string(i + 1);
        m.device.assign(name.begin(), name.end());
    }
    if (m_randrEventBase >= 0)
        m_virtualScreen = boundsOfMonitors(result);
    return result;
}

RECT X11Backend::virtualScreen()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_virtualScreen)
        return *m_virtualScreen;
    return boundsOfMonitors(monitors());
}

int X11Backend::screenDpi()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const char* resources = XResourceManagerString(m_display);
    if (!resources)
        return 96;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    int dpi = 96;
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const double read = std::atof(value.addr);
        if (read >= 24 && read <= 960)
            dpi = static_cast<int>(std::lround(read));
    }
    if (database)
        XrmDestroyDatabase(database);
    return dpi;
}

void X11Backend::topLevelCreated(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto native = std::make_unique<Native>();
    native->hwnd = hwnd;
    m_natives[hwnd] = std::move(native);
}

void X11Backend::topLevelDestroyed(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(hwnd);
    if (it == m_natives.end())
        return;
    Native& n = *it->second;
    if (n.xid)
        m_glChildren->parentDestroyed(n.xid);
    n.image.reset();
    if (n.inputContext)
        XDestroyIC(n.inputContext);
    if (n.gc)
        XFreeGC(m_display, n.gc);
    if (n.xid)
        XDestroyWindow(m_display, n.xid);
    m_natives.erase(it);
    XFlush(m_display);
}

GLSurface* X11Backend::createGLSurface(HWND hwnd, const GLSurfacePlace& place)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(place.topLevel);
    if (it == m_natives.end() || !it->second->xid)
        return nullptr;
    const Native& top = *it->second;
    GLSurface* surface = m_glChildren->create(hwnd, top.xid, POINT{top.shown.left, top.shown.top}, place);
    noteQueuedEvents();
    return surface;
}

void X11Backend::placeGLSurface(GLSurface* surface, const GLSurfacePlace& place)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(place.topLevel);
    if (it == m_natives.end() || !it->second->xid)
        return;
    const Native& top = *it->second;
    m_glChildren->place(surface, top.xid, POINT{top.shown.left, top.shown.top}, place);
}

void X11Backend::destroyGLSurface(GLSurface* surface)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_glChildren->destroy(surface);
}

void X11Backend::createNative(HWND, Native& n)
{
    const TopLevelState& s = n.state;
    const int screen = DefaultScreen(m_display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = overrideRedirect(s) ? True : False;
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PropertyChangeMask;
    n.xid = XCreateWindow(m_display, RootWindow(m_display, screen), s.client.left, s.client.top,
                          static_cast<unsigned>(std::max(1, width(s.client))),
                          static_cast<unsigned>(std::max(1, height(s.client))), 0, DefaultDepth(m_display, screen),
                          InputOutput, DefaultVisual(m_display, screen),
                          CWOverrideRedirect | CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    n.shown = s.client;
    n.gc = XCreateGC(m_display, n.xid, 0, nullptr);
    showCursor(n);
    n.image = std::make_unique<x11::ImagePresenter>(m_display, DefaultVisual(m_display, screen),
                                                    DefaultDepth(m_display, screen));
    n.image->resize(width(s.client), height(s.client));

    Atom protocols[] = {atom(m_display, "WM_DELETE_WINDOW")};
    XSetWMProtocols(m_display, n.xid, protocols, 1);
    m_xdnd->advertise(n.xid);
    XClassHint classHint{const_cast<char*>("quillmarch"), const_cast<char*>("Quillmarch")};
    XSetClassHint(m_display, n.xid, &classHint);
    setSizeHints(n);

    const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
    if (s.exStyle & WS_EX_TOOLWINDOW)
        type = "_NET_WM_WINDOW_TYPE_UTILITY";
    else if (s.owner)
        type = "_NET_WM_WINDOW_TYPE_DIALOG";
    const Atom typeAtom = atom(m_display, type);
    XChangeProperty(m_display, n.xid, atom(m_display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&typeAtom), 1);
    if (s.exStyle & WS_EX_TOOLWINDOW) {
        // Tool panels draw their own title; the window manager adds none.
        const long motifHints[5] = {2, 0, 0, 0, 0};  // decorations given, none
        const Atom motif = atom(m_display, "_MOTIF_WM_HINTS");
        XChangeProperty(m_display, n.xid, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motifHints), 5);
    }
    if (s.owner) {
        auto owner = m_natives.find(s.owner);
        if (owner != m_natives.end() && owner->second->xid)
            XSetTransientForHint(m_display, n.xid, owner->second->xid);
    }
    if (m_pointers->opcode >= 0) {
        // Device events tell which device moved: pens and touch screens
        // become pointer frames, the rest mouse input.
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        for (int type : {XI_ButtonPress, XI_ButtonRelease, XI_Motion, XI_TouchBegin, XI_TouchUpdate, XI_TouchEnd})
            XISetMask(bits, type);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(m_display, n.xid, &mask, 1);
    }
    if (m_inputMethod)
        n.inputContext = XCreateIC(static_cast<XIM>(m_inputMethod), XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                   XNClientWindow, n.xid, XNFocusWindow, n.xid, nullptr);
}

void X11Backend::setSizeHints(Native& n)
{
    const TopLevelState& s = n.state;
    XSizeHints hints{};
    // The program places its windows by their own top-left corner, and reads
    // back where they went the same way; a manager that framed them would
    // otherwise put its frame's corner there, and each start would store a
    // place one frame's border and title lower than the last.
    hints.flags = USPosition | USSize | PWinGravity;
    hints.win_gravity = StaticGravity;
    hints.x = s.client.left;
    hints.y = s.client.top;
    hints.width = width(s.client);
    hints.height = height(s.client);
    const SIZE limits[2] = {trackedSize(s, s.minTrackSize), trackedSize(s, s.maxTrackSize)};
    if (s.sizeLimited) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = static_cast<int>(limits[0].cx);
        hints.min_height = static_cast<int>(limits[0].cy);
        hints.max_width = static_cast<int>(std::max(limits[0].cx, limits[1].cx));
        hints.max_height = static_cast<int>(std::max(limits[0].cy, limits[1].cy));
    }
    XSetWMNormalHints(m_display, n.xid, &hints);
    n.hintedMin = s.sizeLimited ? limits[0] : SIZE{};
    n.hintedMax = s.sizeLimited ? limits[1] : SIZE{};
}

void X11Backend::topLevelChanged(HWND hwnd, const TopLevelState& state)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(hwnd);
    if (it == m_natives.end())
        return;
    applyState(*it->second, state);
    noteQueuedEvents();
}

void X11Backend::applyState(Native& n, const TopLevelState& s)
{
    const TopLevelState before = n.state;
    const bool first = !n.hasState;
    n.state = s;
    n.hasState = true;
    if (!n.xid) {
        createNative(n.hwnd, n);
        n.layered = (s.exStyle & WS_EX_LAYERED) != 0;
        if (n.lookSet)
            topLevelLayered(n.hwnd, n.look);
        else
            reshapeLayered(n);
    }
    if (first || before.title != s.title) {
        const std::string title = utf8Of(s.title);
        XChangeProperty(m_display, n.xid, atom(m_display, "_NET_WM_NAME"), atom(m_display, "UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
        XStoreName(m_display, n.xid, title.c_str());
    }
    const SIZE wantedMin = s.sizeLimited ? trackedSize(s, s.minTrackSize) : SIZE{};
    const SIZE wantedMax = s.sizeLimited ? trackedSize(s, s.maxTrackSize) : SIZE{};
    if (wantedMin.cx != n.hintedMin.cx || wantedMin.cy != n.hintedMin.cy || wantedMax.cx != n.hintedMax.cx ||
        wantedMax.cy != n.hintedMax.cy)
        setSizeHints(n);
    // The program's own restore asks for its normal place again.
    if (before.maximized && !s.maximized)
        n.managerMaximized = false;
    // A request for another place of a window the manager holds maximised
    // would only be answered with the manager's place again, for ever.
    // The place the server has just reported, as the window takes it, is
    // not asked for again: the window's idea of its frame can put the
    // client a pixel away from where the manager put it, and asking for
    // that would move the window off its place, once more on each report.
    const bool following = n.hwnd == m_following && width(s.client) == width(n.shown) &&
                           height(s.client) == height(n.shown);
    if (!following && !n.managerMaximized && !sameRect(n.shown, s.client) && width(s.client) > 0 &&
        height(s.client) > 0) {
        n.placeRequest = NextRequest(m_display);
        XMoveResizeWindow(m_display, n.xid, s.client.left, s.client.top, static_cast<unsigned>(width(s.client)),
                          static_cast<unsigned>(height(s.client)));
        n.shown = s.client;
    }
    n.image->resize(width(s.client), height(s.client));
    const bool wantMapped = s.visible && width(s.client) > 0 && height(s.client) > 0;
    if (wantMapped && !n.mapped) {
        XMapRaised(m_display, n.xid);
        n.mapped = true;
    } else if (!wantMapped && n.mapped) {
        XUnmapWindow(m_display, n.xid);
        n.mapped = false;
    }
    if (n.mapped && s.minimized && !before.minimized)
        XIconifyWindow(m_display, n.xid, DefaultScreen(m_display));
    else if (n.mapped && before.minimized && !s.minimized)
        XMapRaised(m_display, n.xid);  // the window manager unmapped it
    if (s.maximized != before.maximized && (n.mapped || s.maximized))
        askForWindowState(n, s.maximized, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    const bool fullScreen = coversAMonitor(s);
    if (fullScreen != n.fullScreen) {
        askForWindowState(n, fullScreen, "_NET_WM_STATE_FULLSCREEN", nullptr);
        n.fullScreen = fullScreen;
    }
    XFlush(m_display);
}

bool X11Backend::hasWindowState(unsigned long xid, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    const Atom wanted = atom(m_display, name);
    if (XGetWindowProperty(m_display, xid, atom(m_display, "_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < items; ++i)
            found = found || reinterpret_cast<const Atom*>(data)[i] == wanted;
    if (data)
        XFree(data);
    return found;
}

void X11Backend::askForWindowState(Native& n, bool add, const char* first, const char* second)
{
    const Atom state = atom(m_display, "_NET_WM_STATE");
    std::vector<Atom> changed{atom(m_display, first)};
    if (second)
        changed.push_back(atom(m_display, second));
    if (!n.mapped) {
        // Before mapping the window manager reads the property itself.
        std::vector<Atom> states;
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, n.xid, state, 0, 64, False, XA_ATOM, &type, &format, &items, &after, &data) ==
                Success &&
            data && format == 32)
            states.assign(reinterpret_cast<const Atom*>(data), reinterpret_cast<const Atom*>(data) + items);
        if (data)
            XFree(data);
        for (Atom a : changed) {
            states.erase(std::remove(states.begin(), states.end(), a), states.end());
            if (add)
                states.push_back(a);
        }
        XChangeProperty(m_display, n.xid, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = n.xid;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(changed[0]);
    e.xclient.data.l[2] = changed.size() > 1 ? static_cast<long>(changed[1]) : 0;
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

bool X11Backend::coversAMonitor(const TopLevelState& s)
{
    if (!s.visible || s.minimized || overrideRedirect(s) || (s.style & (WS_CAPTION | WS_THICKFRAME)))
        return false;
    // The program makes the window a pixel larger than the monitor.
    for (const MonitorDescription& m : monitors())
        if (s.window.left <= m.monitor.left && s.window.top <= m.monitor.top && s.window.right >= m.monitor.right &&
            s.window.bottom >= m.monitor.bottom)
            return true;
    return false;
}

void X11Backend::topLevelBroughtForward(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(hwnd);
    if (it == m_natives.end() || !it->second->mapped)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = it->second->xid;
    e.xclient.message_type = atom(m_display, "_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XFlush(m_display);
    noteQueuedEvents();
}

void X11Backend::topLevelsStacked(const std::vector<HWND>& topmostFirst)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_stacking = topmostFirst;
    if (windowManagerRuns()) {
        stackUnmanagedBesideFrames();
        noteQueuedEvents();
        return;
    }
    std::vector<::Window> xids;
    for (HWND hwnd : topmostFirst) {
        auto it = m_natives.find(hwnd);
        if (it != m_natives.end() && it->second->xid && it->second->mapped)
            xids.push_back(it->second->xid);
    }
    if (xids.empty())
        return;
    XRaiseWindow(m_display, xids.front());
    if (xids.size() > 1)
        XRestackWindows(m_display, xids.data(), static_cast<int>(xids.size()));
    XFlush(m_display);
}

// A window manager stacks the frames of the windows it manages, and
// nothing else: the program's own pop-ups (panes, menus, the dropped list)
// would stay above every frame, dialogs included. Each of them goes just
// below the window above it in the program's order (for a managed window,
// below the frame holding it); those above every managed window go to the
// top. The managed windows keep the places their manager gave them.
void X11Backend::stackUnmanagedBesideFrames()
{
    x11::ErrorTrap trap(m_display);  // a frame may be gone by now
    ::Window above = None;
    for (HWND hwnd : m_stacking) {
        auto it = m_natives.find(hwnd);
        if (it == m_natives.end() || !it->second->xid || !it->second->mapped)
            continue;
        const Native& n = *it->second;
        if (!overrideRedirect(n.state)) {
            above = outermostWindow(n.xid);
            continue;
        }
        if (above == None) {
            XRaiseWindow(m_display, n.xid);
        } else {
            XWindowChanges changes{};
            changes.sibling = above;
            changes.stack_mode = Below;
            XConfigureWindow(m_display, n.xid, CWSibling | CWStackMode, &changes);
        }
        above = n.xid;
    }
    trap.passed();
}

// The child of the root window that holds the window: a window manager's
// frame, or the window itself when it has none; None when it is gone.
unsigned long X11Backend::outermostWindow(unsigned long xid)
{
    ::Window window = xid;
    for (;;) {
        ::Window root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return window;
        window = parent;
    }
}

// A managed window that was framed, shown or given the focus has been
// stacked anew by its manager; the program's pop-ups are placed round it
// again.
void X11Backend::restackAroundManaged(const Native& n)
{
    if (!overrideRedirect(n.state) && windowManagerRuns())
        stackUnmanagedBesideFrames();
}

// A window manager that follows the desktop conventions names its check
// window on the root window.
bool X11Backend::windowManagerRuns()
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(m_display, DefaultRootWindow(m_display),
                                          atom(m_display, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       data && items == 1;
    if (data)
        XFree(data);
    return found;
}

void X11Backend::present(HWND hwnd, const RECT& onScreen, const PixelRows& image)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(hwnd);
    if (it == m_natives.end() || !it->second->xid)
        return;
    Native& n = *it->second;
    const RECT& client = n.state.client;
    const int left = std::max(onScreen.left, client.left);
    const int top = std::max(onScreen.top, client.top);
    const int right = std::min({onScreen.right, client.right, static_cast<LONG>(onScreen.left + image.width)});
    const int bottom = std::min({onScreen.bottom, client.bottom, static_cast<LONG>(onScreen.top + image.height)});
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* from = image.row(y - onScreen.top) + (left - onScreen.left);
        std::uint32_t* to = n.image->row(y - client.top) + (left - client.left);
        std::memcpy(to, from, 4 * static_cast<std::size_t>(right - left));
    }
    n.image->put(n.xid, n.gc, left - client.left, top - client.top, right - left, bottom - top);
    if (n.layered && n.lookSet && (n.look.keyed || n.look.perPixelAlpha))
        reshapeLayered(n);
    XFlush(m_display);
}

void X11Backend::topLevelLayered(HWND hwnd, const LayeredLook& look)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(hwnd);
    if (it == m_natives.end())
        return;
    Native& n = *it->second;
    n.look = look;
    n.lookSet = true;
    if (!n.xid)
        return;
    const Atom opacity = atom(m_display, "_NET_WM_WINDOW_OPACITY");
    if (look.alpha < 255) {
        const unsigned long value = look.alpha * 0x01010101UL;
        XChangeProperty(m_display, n.xid, opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    } else {
        XDeleteProperty(m_display, n.xid, opacity);
    }
    reshapeLayered(n);
    XFlush(m_display);
}

void X11Backend::reshapeLayered(Native& n)
{
    if (!n.layered || !n.xid)
        return;
    if (n.lookSet && !n.look.keyed && !n.look.perPixelAlpha) {
        XShapeCombineMask(m_display, n.xid, ShapeBounding, 0, 0, None, ShapeSet);
        return;
    }
    // Runs of shown pixels, row by row; none at all before the look is set.
    std::vector<XRectangle> shown;
    for (int y = 0; n.lookSet && y < n.image->height(); ++y) {
        const std::uint32_t* row = n.image->row(y);
        int x = 0;
        while (x < n.image->width()) {
            const auto cut = [&](std::uint32_t p) {
                return n.look.keyed ? (p & 0xFFFFFF) == n.look.key : (p >> 24) == 0;
            };
            while (x < n.image->width() && cut(row[x]))
                ++x;
            const int start = x;
            while (x < n.image->width() && !cut(row[x]))
                ++x;
            if (x > start)
                shown.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                           static_cast<unsigned short>(x - start), 1});
        }
    }
    XShapeCombineRectangles(m_display, n.xid, ShapeBounding, 0, 0, shown.data(), static_cast<int>(shown.size()),
                            ShapeSet, YXBanded);
}

void X11Backend::setCursor(HCURSOR cursor)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // No cursor hides it, as on Windows.
    if (!cursor && !m_blankCursor) {
        const char nothing[1] = {0};
        const Pixmap empty = XCreateBitmapFromData(m_display, DefaultRootWindow(m_display), nothing, 1, 1);
        XColor black{};
        m_blankCursor = XCreatePixmapCursor(m_display, empty, empty, &black, &black, 0, 0);
        XFreePixmap(m_display, empty);
    }
    m_cursorHidden = !cursor;
    // Windows set the cursor on every mouse move: a new X cursor is made only
    // when the picture changes. The system's cursors take the desktop's look;
    // one whose picture cannot be read shows the server's arrow.
    Cursor previous = 0;
    unsigned systemId = 0;
    IconFileImage picture;
    if (cursor && detail::systemCursorNumber(cursor, &systemId)) {
        auto found = m_systemCursors.find(systemId);
        if (found == m_systemCursors.end())
            found = m_systemCursors.emplace(systemId, x11::createSystemCursor(m_display, systemId)).first;
        m_shownCursor = found->second;
    } else {
        m_shownCursor = 0;
    }
    const bool known = !m_shownCursor && cursor && detail::iconPicture(cursor, &picture);
    if (!m_shownCursor && (!known || !x11::samePicture(picture, m_cursorPicture))) {
        previous = m_imageCursor;
        m_imageCursor = known ? x11::createCursorFromPicture(m_display, picture) : 0;
        m_cursorPicture = known ? picture : IconFileImage{};
    }
    if (!m_shownCursor)
        m_shownCursor = m_imageCursor;
    for (auto& entry : m_natives)
        if (entry.second->xid)
            showCursor(*entry.second);
    if (previous)
        XFreeCursor(m_display, previous);
    XFlush(m_display);
}

void X11Backend::beep(UINT)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    XBell(m_display, 0);
    XFlush(m_display);
}

void X11Backend::showCursor(Native& n)
{
    if (m_cursorHidden)
        XDefineCursor(m_display, n.xid, m_blankCursor);
    else if (m_shownCursor)
        XDefineCursor(m_display, n.xid, m_shownCursor);
    else
        XUndefineCursor(m_display, n.xid);
}

PixelImage X11Backend::grabScreen(const RECT& area)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    PixelImage out;
    out.width = std::max(0, width(area));
    out.height = std::max(0, height(area));
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const int screen = DefaultScreen(m_display);
    const int left = std::max<int>(0, area.left);
    const int top = std::max<int>(0, area.top);
    const int right = std::min<int>(DisplayWidth(m_display, screen), area.right);
    const int bottom = std::min<int>(DisplayHeight(m_display, screen), area.bottom);
    if (left >= right || top >= bottom)
        return out;
    XImage* image = XGetImage(m_display, RootWindow(m_display, screen), left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            out.pixels[static_cast<std::size_t>(y - area.top) * out.width + (x - area.left)] =
                0xFF000000u | (static_cast<std::uint32_t>(XGetPixel(image, x - left, y - top)) & 0xFFFFFFu);
    XDestroyImage(image);
    noteQueuedEvents();
    return out;
}

bool X11Backend::waitForEvents(int milliseconds)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (XPending(m_display))
            return true;
    }
    pollfd p{ConnectionNumber(m_display), POLLIN, 0};
    return poll(&p, 1, milliseconds) > 0;
}

void X11Backend::sync()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    XSync(m_display, False);
    noteQueuedEvents();
}

void X11Backend::noteQueuedEvents()
{
    if (XQLength(m_display) > 0)
        m_wakeup->eventsQueued();
}

// Of several moves of one window that one pump read, only the last says
// where it is now. Acting on an earlier one would move the window back and
// ask the server for that place again, whose notice would then undo the
// later one: two quick changes would follow each other for ever.
void X11Backend::dropSupersededMoves(std::vector<Action>& actions)
{
    std::set<HWND> moved;
    std::vector<Action> kept;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        if (it->kind != Action::Move || moved.insert(it->hwnd).second)
            kept.push_back(*it);
    actions.assign(kept.rbegin(), kept.rend());
}

void X11Backend::pumpNativeEvents()
{
    // Asked before the backend's lock: window creation takes the layer's
    // lock and then this one, so the reverse order could deadlock.
    const DWORD thread = GetCurrentThreadId();
    std::vector<Action> actions;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            // The input method takes the keys of a compose sequence.
            if (XFilterEvent(&event, None))
                continue;
            handleEvent(&event, &actions);
        }
        m_wakeup->pumped(thread);
    }
    dropSupersededMoves(actions);
    apply(actions);
}

void X11Backend::takeDeviceEvent(int type, const void* event, const x11::PointerDevice& device)
{
    std::vector<Action> actions;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const auto& e = *static_cast<const XIDeviceEvent*>(event);
        m_pointers->devices[e.sourceid] = device;
        handleDeviceEvent(type, const_cast<void*>(event), &actions);
    }
    apply(actions);
}

void X11Backend::apply(const std::vector<Action>& actions)
{
    for (const Action& a : actions) {
        switch (a.kind) {
        case Action::Mouse: {
            // The X server says which window the pointer is in and where:
            // a window manager moves its frame and tells the window only
            // afterwards, and a screen point taken from the event would be
            // hit-tested against the place known before (a click on the
            // menu bar landing beside it). An event the server made before
            // it took the program's latest place for the window is the other
            // way round: the window moved away under a pointer that stayed
            // (a pane dragged by its grip), and the event's screen point is
            // where the pointer is.
            RECT place{};
            if (a.hwnd && measuredAtLatestPlace(a.hwnd, a.serial) && GetWindowRect(a.hwnd, &place))
                injectMouseInput(a.mouse, a.button, POINT{place.left + a.inWindow.x, place.top + a.inWindow.y},
                                 a.wheel);
            else
                injectMouseInput(a.mouse, a.button, a.point, a.wheel);
            break;
        }
        case Action::Key:
            injectKeyInput(a.virtualKey, a.down, a.text[0] ? a.text : nullptr);
            break;
        case Action::Close:
            PostMessageW(a.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Action::Move:
            m_following = a.hwnd;
            SetWindowPos(a.hwnd, nullptr, a.rect.left, a.rect.top, width(a.rect), height(a.rect),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            m_following = nullptr;
            break;
        case Action::Pointer:
            if (a.pointer.touch)
                injectTouchFrame(a.pointer.contact);
            else
                injectPenFrame(a.pointer.pen);
            break;
        case Action::Show:
            ShowWindow(a.hwnd, a.showCommand);
            break;
        case Action::Activate:
            if (GetActiveWindow() != a.hwnd)
                SetActiveWindow(a.hwnd);
            break;
        case Action::DragOver:
            dragOver(a.hwnd, a.point);
            break;
        case Action::Repaint:
            InvalidateRect(a.hwnd, &a.rect, FALSE);
            break;
        case Action::Drop:
            if (m_dropTarget && IsWindow(m_dropTarget)) {
                POINT client = a.point;
                ScreenToClient(m_dropTarget, &client);
                detail::dropFiles(m_dropTarget, a.paths, client);
            }
            m_dropTarget = nullptr;
            break;
        }
    }
}

void X11Backend::dragOver(HWND topLevel, POINT screen)
{
    // The window under the pointer or the nearest parent that takes files,
    // within the top-level the source talks to.
    HWND target = WindowFromPoint(screen);
    if (target && GetAncestor(target, GA_ROOT) != topLevel)
        target = nullptr;
    while (target && !detail::acceptsFiles(target))
        target = target == topLevel ? nullptr : GetParent(target);
    m_dropTarget = target;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_natives.find(topLevel);
    if (it != m_natives.end())
        m_xdnd->answerPosition(it->second->xid, target != nullptr);
}

void X11Backend::handleEvent(void* raw, std::vector<Action>* actions)
{
    XEvent& event = *static_cast<XEvent*>(raw);
    if (event.type == SelectionRequest) {
        answerSelectionRequest(&event);
        return;
    }
    if (event.type == SelectionClear) {
        if (event.xselectionclear.window == m_selectionWindow) {
            m_ownsClipboard = false;
            m_clipboard.clear();
        }
        return;
    }
    if (m_randrEventBase >= 0 && event.type >= m_randrEventBase && event.type < m_randrEventBase + RRNumberEvents) {
        // The screens changed: the next question about them goes to the server.
        XRRUpdateConfiguration(&event);
        m_virtualScreen.reset();
        return;
    }
    if (event.type == GenericEvent && event.xcookie.extension == m_pointers->opcode) {
        if (XGetEventData(m_display, &event.xcookie)) {
            handleDeviceEvent(event.xcookie.evtype, event.xcookie.data, actions);
            XFreeEventData(m_display, &event.xcookie);
        }
        return;
    }
    if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
        continueIncrementalTransfer(event.xproperty.window, event.xproperty.atom))
        return;
    if (event.type == Expose) {
        // An OpenGL child shows what its window draws, and nothing kept it
        // while it was covered: the window draws the exposed part again.
        if (const HWND drawing = m_glChildren->windowOf(event.xexpose.window)) {
            Action a;
            a.kind = Action::Repaint;
            a.hwnd = drawing;
            a.rect = RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                          event.xexpose.y + event.xexpose.height};
            actions->push_back(a);
            return;
        }
    }
    Native* n = findNative(event.xany.window);
    if (event.type == ButtonPress || event.type == ButtonRelease || event.type == MotionNotify) {
        const bool motion = event.type == MotionNotify;
        const XButtonEvent& b = event.xbutton;
        const XMotionEvent& m = event.xmotion;
        mouseInput(n, motion ? MotionNotify : event.type, motion ? 0 : b.button, motion ? m.x : b.x, motion ? m.y : b.y,
                   POINT{motion ? m.x_root : b.x_root, motion ? m.y_root : b.y_root}, event.xany.serial, actions);
        return;
    }
    if (!n)
        return;
    x11::XdndTarget::Request drag;
    if (m_xdnd->handleEvent(event, &drag)) {
        if (drag.kind != x11::XdndTarget::Request::Nothing) {
            Action a;
            a.kind = drag.kind == x11::XdndTarget::Request::Drop ? Action::Drop : Action::DragOver;
            a.hwnd = n->hwnd;
            a.point = POINT{drag.rootX, drag.rootY};
            a.paths = std::move(drag.paths);
            actions->push_back(std::move(a));
        }
        return;
    }
    Action a;
    a.hwnd = n->hwnd;
    switch (event.type) {
    case Expose:
        n->image->put(n->xid, n->gc, event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        XFlush(m_display);
        return;
    case KeyPress:
    case KeyRelease: {
        a.kind = Action::Key;
        a.down = event.type == KeyPress;
        KeySym keysym = NoSymbol;
        char text[32] = {};
        int length = 0;
        if (a.down && n->inputContext) {
            Status status = 0;
            length = Xutf8LookupString(n->inputContext, &event.xkey, text, sizeof text - 1, &keysym, &status);
            if (status != XLookupChars && status != XLookupBoth)
                length = 0;
        } else if (a.down) {
            length = XLookupString(&event.xkey, text, sizeof text - 1, &keysym, nullptr);
            // Without an input method the bytes are Latin-1: re-encode.
            std::string latin(text, static_cast<std::size_t>(std::max(0, length)));
            std::string utf8;
            for (unsigned char c : latin) {
                if (c < 0x80) {
                    utf8 += static_cast<char>(c);
                } else {
                    utf8 += static_cast<char>(0xC0 | c >> 6);
                    utf8 += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            length = static_cast<int>(std::min(utf8.size(), sizeof text - 1));
            std::memcpy(text, utf8.data(), static_cast<std::size_t>(length));
        }
        // Keycode 0 is text the input method composed: no key of its own.
        a.virtualKey = event.xkey.keycode ? x11::virtualKeyOfKeysym(XLookupKeysym(&event.xkey, 0)) : 0xE7;
        if (length > 0) {
            const auto units =
                x11::fromSelectionBytes(x11::clipboardUnicodeText, std::vector<unsigned char>(text, text + length));
            // Control characters come from the key itself (TranslateMessage's
            // job); only printable text rides on the key.
            if (units && units->size() >= 4) {
                a.text[0] = static_cast<char16_t>((*units)[0] | (*units)[1] << 8);
                if (units->size() >= 6)
                    a.text[1] = static_cast<char16_t>((*units)[2] | (*units)[3] << 8);
                if (a.text[0] < 0x20 || a.text[0] == 0x7F)
                    a.text[0] = a.text[1] = 0;
            }
        }
        if (a.virtualKey == 0)
            return;
        actions->push_back(a);
        if (!event.xkey.keycode) {
            // Composed text has no release of its own.
            a.down = false;
            a.text[0] = a.text[1] = 0;
            actions->push_back(a);
        }
        return;
    }
    case ClientMessage:
        if (event.xclient.message_type == atom(m_display, "WM_PROTOCOLS") &&
            static_cast<Atom>(event.xclient.data.l[0]) == atom(m_display, "WM_DELETE_WINDOW")) {
            a.kind = Action::Close;
            actions->push_back(a);
        }
        return;
    case ConfigureNotify:
        // A manager that maximises a window sizes it before it sets its
        // state: the window learns it is maximised before it takes the size,
        // so that its normal place stays the one it had.
        followManagerState(*n, actions);
        // A window manager's own notice (sent, not from the server) gives
        // the place on the screen, which the frame may not have reached yet.
        if (event.xconfigure.send_event)
            followPlacement(*n, event.xconfigure.width, event.xconfigure.height, actions,
                            POINT{event.xconfigure.x, event.xconfigure.y});
        else
            followPlacement(*n, event.xconfigure.width, event.xconfigure.height, actions);
        return;
    case ReparentNotify:
        // A window manager moves its frame, not the window: the window's
        // place on the screen is read again once it sits in the frame.
        followPlacement(*n, width(n->shown), height(n->shown), actions);
        restackAroundManaged(*n);
        return;
    case MapNotify:
        // The frame is placed before the window shows; a place read while
        // the frame was still being made is stale by now.
        followPlacement(*n, width(n->shown), height(n->shown), actions);
        restackAroundManaged(*n);
        if (!overrideRedirect(n->state) && !(n->state.exStyle & WS_EX_NOACTIVATE)) {
            // Without a window manager nobody else gives the focus.
            x11::ErrorTrap trap(m_display);
            XSetInputFocus(m_display, n->xid, RevertToParent, CurrentTime);
            trap.passed();
        }
        return;
    case FocusIn:
        if (n->inputContext)
            XSetICFocus(n->inputContext);
        restackAroundManaged(*n);
        if (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) {
            a.kind = Action::Activate;
            actions->push_back(a);
        }
        return;
    case PropertyNotify:
        if (event.xproperty.atom == atom(m_display, "_NET_WM_STATE")) {
            // The window manager minimised or restored the window.
            const bool hidden = hasWindowState(n->xid, "_NET_WM_STATE_HIDDEN");
            if (hidden != n->state.minimized) {
                a.kind = Action::Show;
                a.showCommand = hidden ? SW_SHOWMINNOACTIVE : SW_RESTORE;
                actions->push_back(a);
            }
            followManagerState(*n, actions);
        }
        return;
    case FocusOut:
        if (n->inputContext)
            XUnsetICFocus(n->inputContext);
        return;
    default:
        return;
    }
}

const x11::PointerDevice& X11Backend::pointerDevice(int sourceId)
{
    auto known = m_pointers->devices.find(sourceId);
    if (known != m_pointers->devices.end())
        return known->second;
    std::string name;
    std::vector<x11::ValuatorLabel> valuators;
    bool directTouch = false;
    int count = 0;
    x11::ErrorTrap trap(m_display);  // the device may be gone already
    XIDeviceInfo* info = XIQueryDevice(m_display, sourceId, &count);
    for (int i = 0; info && i < count; ++i) {
        name = info[i].name ? info[i].name : "";
        for (int c = 0; c < info[i].num_classes; ++c) {
            const XIAnyClassInfo* any = info[i].classes[c];
            if (any->type == XIValuatorClass) {
                const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(any);
                char* label = v->label ? XGetAtomName(m_display, v->label) : nullptr;
                valuators.push_back(x11::ValuatorLabel{label ? label : "", v->number, v->min, v->max});
                if (label)
                    XFree(label);
            } else if (any->type == XITouchClass) {
                directTouch = reinterpret_cast<const XITouchClassInfo*>(any)->mode == XIDirectTouch;
            }
        }
    }
    if (info)
        XIFreeDeviceInfo(info);
    trap.passed();
    return m_pointers->devices[sourceId] = x11::describeDevice(name, valuators, directTouch);
}

namespace {

// The window rectangle whose client area is `client`, with the window's
// frame as the layer last gave it.
RECT windowAround(const TopLevelState& s, const RECT& client)
{
    const RECT& w = s.window;
    const RECT& c = s.client;
    return RECT{client.left - (c.left - w.left), client.top - (c.top - w.top), client.right + (w.right - c.right),
                client.bottom + (w.bottom - c.bottom)};
}

}  // namespace

void X11Backend::followManagerState(Native& n, std::vector<Action>* actions)
{
    const bool maximized =
        hasWindowState(n.xid, "_NET_WM_STATE_MAXIMIZED_VERT") && hasWindowState(n.xid, "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (maximized == n.managerMaximized)
        return;
    n.managerMaximized = maximized;
    if (maximized == n.state.maximized)
        return;
    Action a;
    a.hwnd = n.hwnd;
    a.kind = Action::Show;
    a.showCommand = maximized ? SW_SHOWMAXIMIZED : SW_RESTORE;
    actions->push_back(a);
    if (!maximized)
        return;
    // The window maximises itself to its own idea of the screen; the
    // manager's place, which the X window already has, is put back.
    a.kind = Action::Move;
    a.rect = windowAround(n.state, n.shown);
    actions->push_back(a);
}

void X11Backend::followPlacement(Native& n, int clientWidth, int clientHeight, std::vector<Action>* actions,
                                 std::optional<POINT> told)
{
    if (clientWidth <= 0 || clientHeight <= 0)
        return;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (told) {
        x = int(told->x);
        y = int(told->y);
    } else if (!XTranslateCoordinates(m_display, n.xid, DefaultRootWindow(m_display), 0, 0, &x, &y, &child)) {
        return;
    }
    const RECT client{x, y, x + clientWidth, y + clientHeight};
    if (sameRect(client, n.shown))
        return;
    n.shown = client;
    Action a;
    a.hwnd = n.hwnd;
    a.kind = Action::Move;
    a.rect = windowAround(n.state, client);
    actions->push_back(a);
}

void X11Backend::handleDeviceEvent(int type, void* data, std::vector<Action>* actions)
{
    const auto& event = *static_cast<const XIDeviceEvent*>(data);
    const Native* n = findNative(event.event);
    const x11::PointerDevice& device = pointerDevice(event.sourceid);
    if (auto frame = m_pointers->frames.frameOf(type, event, device)) {
        // Frames carry screen positions, so they count whether or not the
        // window they were reported to is still there.
        Action a;
        a.kind = Action::Pointer;
        a.pointer = *frame;
        actions->push_back(a);
        return;
    }
    if (device.kind != x11::PointerDevice::Kind::Mouse)
        return;
    const int kind = type == XI_Motion          ? MotionNotify
                     : type == XI_ButtonPress   ? ButtonPress
                     : type == XI_ButtonRelease ? ButtonRelease
                                                : 0;
    if (!kind)
        return;
    mouseInput(n, kind, kind == MotionNotify ? 0 : static_cast<unsigned>(event.detail),
               static_cast<int>(std::floor(event.event_x)), static_cast<int>(std::floor(event.event_y)),
               POINT{static_cast<LONG>(std::floor(event.root_x)), static_cast<LONG>(std::floor(event.root_y))},
               event.serial, actions);
}

void X11Backend::mouseInput(const Native* n, int kind, unsigned button, int x, int y, POINT root, unsigned long serial,
                            std::vector<Action>* actions)
{
    // The window the event was reported to may be gone by now (a popup
    // destroyed while its input waited to be read): the input still counts,
    // and goes to the window under the event's place on the screen, as
    // input matched to a window only when it is taken would.
    Action a;
    a.kind = Action::Mouse;
    a.hwnd = n ? n->hwnd : nullptr;
    a.point = root;
    a.serial = serial;
    if (n)
        a.inWindow = fromWindowCorner(n->state, x, y);
    if (kind == ButtonPress || kind == ButtonRelease) {
        if (button == Button4 || button == Button5) {
            // Smooth scrolling arrives as these emulated notches as well.
            if (kind == ButtonRelease)
                return;
            a.mouse = InjectedMouse::Wheel;
            a.wheel = button == Button4 ? wheelNotch : -wheelNotch;
        } else if (button >= Button1 && button <= Button3) {
            a.mouse = kind == ButtonPress ? InjectedMouse::Down : InjectedMouse::Up;
            a.button = button == Button1 ? 0 : button == Button3 ? 1 : 2;
        } else {
            return;
        }
    } else if (kind != MotionNotify) {
        return;
    }
    actions->push_back(a);
}

void X11Backend::setClipboard(UINT format, std::vector<unsigned char> data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_clipboard[format] = std::move(data);
    XSetSelectionOwner(m_display, atom(m_display, "CLIPBOARD"), m_selectionWindow, CurrentTime);
    m_ownsClipboard = XGetSelectionOwner(m_display, atom(m_display, "CLIPBOARD")) == m_selectionWindow;
    XFlush(m_display);
}

void X11Backend::clearClipboard()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_clipboard.clear();
    if (m_ownsClipboard)
        XSetSelectionOwner(m_display, atom(m_display, "CLIPBOARD"), None, CurrentTime);
    m_ownsClipboard = false;
    XFlush(m_display);
}

void X11Backend::answerSelectionRequest(void* raw)
{
    const XSelectionRequestEvent& request = static_cast<XEvent*>(raw)->xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const Atom property = request.property != None ? request.property : request.target;
    x11::ErrorTrap trap(m_display);  // the requestor may be gone already
    if (request.selection == atom(m_display, "CLIPBOARD") && m_ownsClipboard) {
        if (request.target == atom(m_display, "TARGETS")) {
            std::vector<Atom> targets{atom(m_display, "TARGETS")};
            for (const auto& entry : m_clipboard) {
                const std::string name = x11::targetOfFormat(entry.first);
                if (!name.empty())
                    targets.push_back(atom(m_display, name.c_str()));
            }
            XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
            reply.property = property;
        } else {
            for (const auto& entry : m_clipboard) {
                const std::string name = x11::targetOfFormat(entry.first);
                if (name.empty() || atom(m_display, name.c_str()) != request.target)
                    continue;
                auto bytes = x11::toSelectionBytes(entry.first, entry.second);
                const long maxRequest = XExtendedMaxRequestSize(m_display) ? XExtendedMaxRequestSize(m_display)
                                                                           : XMaxRequestSize(m_display);
                const long limit = std::min(selectionByteCap, maxRequest * 4 - 1024);
                if (bytes && static_cast<long>(bytes->size()) <= limit) {
                    XChangeProperty(m_display, request.requestor, property, request.target, 8, PropModeReplace,
                                    bytes->data(), static_cast<int>(bytes->size()));
                    reply.property = property;
                } else if (bytes) {
                    startIncrementalTransfer(request.requestor, property, request.target, std::move(*bytes));
                    reply.property = property;
                }
                break;
            }
        }
    }
    XSendEvent(m_display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    trap.passed();
}

void X11Backend::startIncrementalTransfer(unsigned long requestor, unsigned long property, unsigned long target,
                                          std::vector<unsigned char> bytes)
{
    m_transfers.erase(std::remove_if(m_transfers.begin(), m_transfers.end(),
                                     [&](const std::unique_ptr<OutgoingTransfer>& t) {
                                         return t->requestor == requestor && t->property == property;
                                     }),
                      m_transfers.end());
    if (m_transfers.size() >= incrementalTransferCap)
        m_transfers.erase(m_transfers.begin());
    auto transfer = std::make_unique<OutgoingTransfer>();
    transfer->requestor = requestor;
    transfer->property = property;
    transfer->target = target;
    transfer->bytes = std::move(bytes);
    // The requestor's deletions of the property ask for the next chunk.
    XSelectInput(m_display, requestor, PropertyChangeMask);
    const long size = static_cast<long>(transfer->bytes.size());
    XChangeProperty(m_display, requestor, property, atom(m_display, "INCR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    m_transfers.push_back(std::move(transfer));
}

bool X11Backend::continueIncrementalTransfer(unsigned long window, unsigned long property)
{
    auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const std::unique_ptr<OutgoingTransfer>& t) {
        return t->requestor == window && t->property == property;
    });
    if (it == m_transfers.end())
        return false;
    OutgoingTransfer& t = **it;
    const std::size_t chunk = std::min(incrementalChunkBytes, t.bytes.size() - t.sent);
    x11::ErrorTrap trap(m_display);  // the requestor may be gone already
    XChangeProperty(m_display, t.requestor, t.property, t.target, 8, PropModeReplace, t.bytes.data() + t.sent,
                    static_cast<int>(chunk));
    t.sent += chunk;
    // The empty chunk after the last one ends the transfer.
    const bool done = chunk == 0 || !trap.passed();
    if (done) {
        XSelectInput(m_display, t.requestor, NoEventMask);
        m_transfers.erase(it);
    }
    XFlush(m_display);
    return true;
}

namespace {

// Waits for an event of one type on a window that the caller wants; false
// when none came before the cap (a stuck peer must not hang the program).
bool waitForWindowEvent(Display* d, Window w, int type, const std::function<bool(const XEvent&)>& wanted, XEvent* out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(selectionWaitMilliseconds);
    for (;;) {
        while (XCheckTypedWindowEvent(d, w, type, out))
            if (wanted(*out))
                return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
        XEventsQueued(d, QueuedAfterReading);
    }
}

// Reads and deletes a property of 8-bit items; false when it is not one.
bool takeProperty(Display* d, Window w, Atom property, Atom* type, std::vector<unsigned char>* bytes)
{
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(d, w, property, 0, selectionByteCap / 4, True, AnyPropertyType, type, &format,
                                         &items, &after, &data) == Success;
    const bool good = read && *type != None && (items == 0 || (data && format == 8)) && after == 0;
    if (good && items)
        bytes->assign(data, data + items);
    else
        bytes->clear();
    if (data)
        XFree(data);
    return good;
}

}  // namespace

bool X11Backend::convertSelection(unsigned long target, std::vector<unsigned char>* data)
{
    const Atom clipboardAtom = atom(m_display, "CLIPBOARD");
    const Atom property = atom(m_display, "QM_SELECTION");
    XDeleteProperty(m_display, m_selectionWindow, property);
    XConvertSelection(m_display, clipboardAtom, target, property, m_selectionWindow, CurrentTime);
    XFlush(m_display);
    XEvent event;
    if (!waitForWindowEvent(
            m_display, m_selectionWindow, SelectionNotify,
            [&](const XEvent& e) { return e.xselection.selection == clipboardAtom && e.xselection.target == target; },
            &event) ||
        event.xselection.property == None)
        return false;
    // Property changes so far belong to the answer itself, not to chunks.
    XEvent stale;
    while (XCheckTypedWindowEvent(m_display, m_selectionWindow, PropertyNotify, &stale)) {
    }
    Atom type = None;
    std::vector<unsigned char> bytes;
    if (!takeProperty(m_display, m_selectionWindow, property, &type, &bytes))
        return false;
    if (type != atom(m_display, "INCR")) {
        *data = std::move(bytes);
        return true;
    }
    // Large data comes in chunks, each a new value of the property; an
    // empty one ends it.
    std::vector<unsigned char> all;
    for (;;) {
        if (!waitForWindowEvent(
                m_display, m_selectionWindow, PropertyNotify,
                [&](const XEvent& e) { return e.xproperty.atom == property && e.xproperty.state == PropertyNewValue; },
                &event))
            return false;
        if (!takeProperty(m_display, m_selectionWindow, property, &type, &bytes))
            return false;
        if (bytes.empty())
            break;
        if (static_cast<long>(all.size() + bytes.size()) > selectionByteCap)
            return false;
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    *data = std::move(all);
    return true;
}

bool X11Backend::clipboard(UINT format, std::vector<unsigned char>* data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_ownsClipboard) {
        auto it = m_clipboard.find(format);
        if (it == m_clipboard.end())
            return false;
        if (data)
            *data = it->second;
        return true;
    }
    const std::string target = x11::targetOfFormat(format);
    if (target.empty())
        return false;
    std::vector<unsigned char> bytes;
    const bool converted = convertSelection(atom(m_display, target.c_str()), &bytes);
    noteQueuedEvents();
    if (!converted)
        return false;
    const auto fromX = x11::fromSelectionBytes(format, bytes);
    if (!fromX)
        return false;
    if (data)
        *data = *fromX;
    return true;
}

}  // namespace w32
