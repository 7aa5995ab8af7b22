// What a painter sees of the layer pane, the marking menus and the colour
// editor on a private Xvfb, once without a window manager and once with
// openbox managing the windows, as on a desktop. After each change of the
// layers (Add Layer and Add Text Layer clicked on the pane, Merge Down and
// Delete Layer chosen from a row's marking menu, a drag of a row to the top,
// and an undo) the whole pane equals a fresh drawing of it (the pane hidden
// and shown again); a drag of the current row's handle to the top puts that
// layer on top, which the saved PSD's layer order shows; the Rondel's and a
// row's marking menus held open show their labelled pictures over the screen
// beneath; the colour editor opened from Window > Color Editor takes a click
// on its wheel (the swatch stops being black) and nothing is painted on the
// canvas beneath it; with openbox, the main window maximised by the manager
// still opens a menu on a click, is told of its place a few times only, and
// given its normal place back has its earlier size again. The layers
// introduction that comes with the pane's first showing tells in three
// lines of text what the layer list does.
// Skipped without Xvfb and xdotool; the cases with a window manager also
// without openbox.
#include "app/program/tests/program_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/rondel_menu_x11.h"

using namespace x11_session;

namespace {

// Window menu places (1 the first); the menu's title and its first item
// from the main window's top-left corner.
constexpr int kLayerEditorItem = 5, kColorEditorItem = 6, kUndoItem = 1;
constexpr int kFileMenuX = 15, kEditMenuX = 50, kWindowMenuX = 144, kMenuBarY = 9;
constexpr int kFirstItemY = 37, kItemStep = 20;

struct Frame {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// Every viewable window of the tree below `top` (frames of a window manager
// included) whose title is `title` and whose size fits.
template <class Fits>
Frame findTitled(Display* display, Window top, const char* title, Fits fits)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Frame found;
    if (!XQueryTree(display, top, &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count && !found.window; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0) {
            Frame frame{children[i], 0, 0, attributes.width, attributes.height};
            Window unused = 0;
            XTranslateCoordinates(display, children[i], DefaultRootWindow(display), 0, 0, &frame.x, &frame.y,
                                  &unused);
            if (fits(frame))
                found = frame;
        }
        if (name)
            XFree(name);
        if (!found.window)
            found = findTitled(display, children[i], title, fits);
    }
    if (children)
        XFree(children);
    return found;
}

bool anyFrame(const Frame&) { return true; }

// On the pane: the Add Layer and Add Text Layer buttons, from its left and
// top edges; the rows' tops; a row's move handle from the row's top-right
// corner; a point of a row's picture and name, where a press opens the
// layer's marking menu, from the row's top-left corner.
constexpr int kAddButton[2] = {20, 37}, kAddTextButton[2] = {61, 37};
constexpr int kFirstRowTop = 88, kRowStep = 67, kMoveHandle[2] = {-35, 17}, kRowMenuPoint[2] = {70, 30};

class ProgramPainterPanesX11 : public PaintingProgramX11, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && !onPath("openbox"))
            GTEST_SKIP() << "openbox is needed for the window manager's case";
        PaintingProgramX11::SetUp();
        if (IsSkipped() || HasFatalFailure() || !GetParam())
            return;
        startWindowManager();
    }
    void TearDown() override
    {
        // Ctrl+Q goes to the window with the focus, which the manager may
        // have given to a pane.
        if (m_manager > 0 && m_window && m_child.pid > 0 && !m_exited) {
            xdotool({"windowactivate", "--sync", std::to_string(m_window)});
            // The question whether to save sits in a frame of the manager.
            xdotool({"key", "ctrl+q"});
            EXPECT_TRUE(eventually([&] {
                if (ended())
                    return true;
                if (findTitled(m_display, DefaultRootWindow(m_display), "Varnholt Quillmarch Brisk", anyFrame).window)
                    xdotool({"key", "n"});
                return false;
            })) << output();
            EXPECT_EQ(m_status, 0) << output();
        }
        PaintingProgramX11::TearDown();
        if (m_manager > 0) {
            ::kill(m_manager, SIGTERM);
            ::waitpid(m_manager, nullptr, 0);
        }
    }

    // openbox takes the windows already shown into its frames; the main
    // window's place is read again once it sits in one.
    void startWindowManager()
    {
        const std::string display = "DISPLAY=" + m_xvfb->name();
        const std::string home = "HOME=" + m_env.root();
        std::vector<char*> argv = {const_cast<char*>("openbox"), nullptr};
        std::vector<char*> envp = {const_cast<char*>(display.c_str()), const_cast<char*>(home.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // What the manager says goes into the failure's message.
        const std::string managerOutput = m_env.root() + "/openbox.txt";
        posix_spawn_file_actions_addopen(&actions, 2, managerOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawnp(&m_manager, "openbox", &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        m_alsoWatched.push_back(m_manager);
        const auto managerState = [&] {
            if (::waitpid(m_manager, nullptr, WNOHANG) != m_manager)
                return "still runs";
            m_manager = -1;
            return "ended";
        };
        ASSERT_TRUE(eventually([&] { return framed(); }))
            << "openbox took no frame round the main window; it " << managerState() << " and said:\n"
            << program_process::contents(managerOutput);
        // A loaded manager may move the window more than once as it takes
        // it.
        ASSERT_TRUE(holdsStill([&] { return screenPixel(m_display, m_left + m_width / 2, middleY()) == 0xFFFFFFu; }));
        settledWindow();
    }
    // Whether the main window sits in a frame of the manager (always, with
    // no manager).
    bool framed() const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, m_window, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        return m_manager <= 0 || parent != root;
    }
    // Whether the main window's place holds for a few looks in a row while
    // `also` holds too, within the usual bound; m_left and m_top are then
    // that place.
    template <class Also>
    bool holdsStill(Also also)
    {
        int looks = 0, lastLeft = -1, lastTop = -1;
        return eventually([&] {
            Window unused = 0;
            XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &m_left, &m_top, &unused);
            looks = m_left == lastLeft && m_top == lastTop ? looks + 1 : 0;
            lastLeft = m_left;
            lastTop = m_top;
            return looks >= 5 && also();
        });
    }

    // The menu is chosen by the pointer: the window with the keyboard focus
    // may be another (the layer pane takes it when it shows), with or
    // without a window manager.
    void chooseMenuItem(int menuX, int item)
    {
        bool shown = false;
        // A click can be lost while the window manager is still taking
        // the window, which may move it once more; a slow program's menu
        // comes late, and a second click would close it again.
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            Window unused = 0;
            XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &m_left, &m_top, &unused);
            click(m_left + menuX, m_top + kMenuBarY);
            shown = eventually([&] { return menuShown(); });
        }
        ASSERT_TRUE(shown) << "the menu did not open\n" << output();
        click(m_left + menuX + 30, m_top + kFirstItemY + kItemStep * (item - 1));
    }
    // A menu shows as a viewable window that the window manager leaves
    // alone, as the layer pane does too.
    bool menuShown() const
    {
        const Window pane = layerPane().window;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        bool found = false;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes a;
                found = children[i] != pane && XGetWindowAttributes(m_display, children[i], &a) &&
                        a.map_state == IsViewable && a.override_redirect && a.width > 50 && a.height > 50;
            }
            if (children)
                XFree(children);
        }
        return found;
    }
    void chooseWindowMenuItem(int item) { chooseMenuItem(kWindowMenuX, item); }
    // What a window manager is asked when the user maximises the main
    // window (add) or gives it its normal place back.
    void askToMaximize(bool add)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = add ? 1 : 0;
        event.xclient.data.l[1] = long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        event.xclient.data.l[3] = 2;  // asked by the user
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(m_display);
    }
    void click(int x, int y)
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    }
    // The layer pane: the one pane of its width.
    Frame layerPane() const
    {
        return findTitled(m_display, DefaultRootWindow(m_display), "PanelWindow",
                          [](const Frame& f) { return f.width >= 150 && f.width <= 200 && f.height > 100; });
    }
    ScreenPart paneImage(const Frame& pane) const { return readScreen(m_display, pane.x, pane.y, pane.width, pane.height); }
    // The pane once `looks` reads in a row agree, each while all is quiet:
    // a row's thumbnail follows its layer a little after the rows
    // themselves.
    ScreenPart settledPane(Frame& pane, int looks = 2) const
    {
        ScreenPart previous, now;
        int agreeing = 0;
        eventually([&] {
            const bool wasQuiet = quiet();
            pane = layerPane();
            now = paneImage(pane);
            agreeing = pane.window && wasQuiet && quiet() && now == previous ? agreeing + 1 : 0;
            previous = now;
            return agreeing + 1 >= looks;
        });
        return now;
    }
    // Shows the layer pane, closing the layers introduction that comes
    // with its first showing.
    Frame showLayerPane()
    {
        chooseWindowMenuItem(kLayerEditorItem);
        Frame intro;
        Frame pane;
        eventually([&] {
            intro = findTitled(m_display, DefaultRootWindow(m_display), "Use layer tools", anyFrame);
            pane = layerPane();
            return intro.window && pane.window;
        });
        if (intro.window) {
            // Its Close button sits in the bottom-right corner.
            click(intro.x + intro.width - 47, intro.y + intro.height - 12);
            EXPECT_TRUE(eventually([&] {
                return !findTitled(m_display, DefaultRootWindow(m_display), "Use layer tools", anyFrame).window;
            }));
        }
        return pane;
    }
    // The pane as drawn now, and as drawn afresh once hidden and shown.
    void expectPaneWhole(const char* after)
    {
        parkPointer();
        Frame pane;
        const ScreenPart drawn = settledPane(pane, 30);
        chooseWindowMenuItem(kLayerEditorItem);
        ASSERT_TRUE(eventually([&] { return !layerPane().window; })) << after;
        chooseWindowMenuItem(kLayerEditorItem);
        ASSERT_TRUE(eventually([&] { return layerPane().window != 0; })) << after;
        Frame again;
        const ScreenPart fresh = settledPane(again, 30);
        EXPECT_EQ(again.height, pane.height) << after;
        int differing = 0;
        for (std::size_t i = 0; i < drawn.pixels.size() && i < fresh.pixels.size(); ++i)
            differing += drawn.pixels[i] != fresh.pixels[i];
        EXPECT_EQ(differing, 0) << "pixels of the pane differ from a fresh drawing after " << after;
    }
    std::string windowTitle() const
    {
        char* name = nullptr;
        std::string title;
        if (XFetchName(m_display, m_window, &name) && name)
            title = name;
        if (name)
            XFree(name);
        return title;
    }
    void addLayer(const Frame& pane) { click(pane.x + kAddButton[0], pane.y + kAddButton[1]); }
    // Add Text Layer asks for the text in Edit Text Layer, which a window
    // manager puts in a frame.
    void addTextLayer(const Frame& pane)
    {
        const auto dialogShown = [&] {
            return findTitled(m_display, DefaultRootWindow(m_display), "Edit Text Layer", anyFrame).window != 0;
        };
        click(pane.x + kAddTextButton[0], pane.y + kAddTextButton[1]);
        ASSERT_TRUE(eventually(dialogShown)) << output();
        ASSERT_EQ(xdotool({"type", "Hello"}), 0);
        ASSERT_EQ(xdotool({"key", "Tab", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return !dialogShown(); })) << output();
    }
    // The item of the top row's marking menu (the current layer's) in the
    // direction (dx, dy).
    void chooseFromTopRowMenu(const Frame& pane, int dx, int dy)
    {
        ASSERT_TRUE(chooseMarkingMenuItem(
            m_display, [&](std::vector<std::string> arguments) { return xdotool(arguments); },
            pane.x + kRowMenuPoint[0], pane.y + kFirstRowTop + kRowMenuPoint[1], dx, dy))
            << output();
    }
    // The row of that place (0 the top) chosen by a click where its handle
    // shows once it is current, as a painter goes for the handle, then
    // dragged by its handle to the top row. A click left of that would open
    // the row's marking menu on the press, whose window covers the handle
    // for as long as a slow program takes to close it.
    void dragRowToTop(Frame& pane, int row)
    {
        const int rowTop = pane.y + kFirstRowTop + kRowStep * row;
        const int handleX = pane.x + pane.width + kMoveHandle[0], handleY = rowTop + kMoveHandle[1];
        // A slow program may not have taken the click when the pane looks
        // settled: the row is current once the pane shows it so.
        const ScreenPart before = settledPane(pane);
        click(handleX, handleY);
        ASSERT_TRUE(eventually([&] { return !(paneImage(pane) == before); })) << "the row did not become current";
        // The pointer leaves the handle and then rests on it until it shows
        // lit, so the press lands on it.
        parkPointer();
        const auto handle = [&] { return readScreen(m_display, handleX - 6, handleY - 6, 12, 12); };
        settledPane(pane);
        const ScreenPart unlit = handle();
        ASSERT_EQ(xdotool({"mousemove", std::to_string(handleX), std::to_string(handleY)}), 0);
        ASSERT_TRUE(eventually([&] { return !(handle() == unlit); })) << "the handle did not light";
        std::vector<std::string> drag = {"mousedown", "1"};
        for (int y = handleY - 10; y > pane.y + kFirstRowTop; y -= 10)
            drag.insert(drag.end(), {"mousemove", std::to_string(handleX), std::to_string(y)});
        drag.insert(drag.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(drag), 0);
        parkPointer();
    }
    void undo()
    {
        if (m_manager > 0) {
            ASSERT_EQ(xdotool({"windowactivate", "--sync", std::to_string(m_window)}), 0);
            ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
        } else {
            chooseMenuItem(kEditMenuX, kUndoItem);
        }
    }

    pid_t m_manager = -1;
};

// Each step changes the layers through the pane (its buttons, a row's
// marking menu, a drag of a row) or the menu bar, and the pane then has
// that many rows more; after each the whole pane equals a fresh drawing.
TEST_P(ProgramPainterPanesX11, TheLayerPaneIsDrawnWholeAfterItGrowsAndShrinks)
{
    Frame pane = showLayerPane();
    ASSERT_TRUE(pane.window) << output();
    expectPaneWhole("showing");
    // The layer menu: Delete Layer up and right, Merge Down below.
    struct Step {
        const char* name;
        std::function<void()> act;
        int rows;
    };
    const Step steps[] = {
        {"Add Layer", [&] { addLayer(pane); }, 1},
        {"Add Layer", [&] { addLayer(pane); }, 1},
        {"a drag of the middle row to the top", [&] { dragRowToTop(pane, 1); }, 0},
        {"Merge Down", [&] { chooseFromTopRowMenu(pane, 0, 120); }, -1},
        {"Delete Layer", [&] { chooseFromTopRowMenu(pane, 85, -85); }, -1},
        // A text layer keeps its place in the list, an empty slot: it has
        // no row of its own.
        {"Add Text Layer", [&] { addTextLayer(pane); }, 1},
        {"Undo", [&] { undo(); }, -1},
    };
    for (const Step& step : steps) {
        pane = layerPane();
        const int height = pane.height;
        step.act();
        ASSERT_FALSE(HasFatalFailure()) << step.name;
        ASSERT_TRUE(eventually([&] { return layerPane().height == height + step.rows * kRowStep; }))
            << step.name << "\n"
            << output();
        expectPaneWhole(step.name);
        ASSERT_FALSE(HasFatalFailure()) << step.name;
    }
}

TEST_P(ProgramPainterPanesX11, ADragOfTheCurrentRowPutsItsLayerOnTop)
{
    Frame pane = showLayerPane();
    ASSERT_TRUE(pane.window) << output();
    // Three layers: the background, "Layer 01" and "Layer 02" on top, which
    // is current; then the middle row dragged by its handle to the top row.
    for (int i = 0; i < 2; ++i) {
        pane = layerPane();
        addLayer(pane);
        ASSERT_TRUE(eventually([&] { return layerPane().height > pane.height; })) << output();
    }
    settledPane(pane);
    dragRowToTop(pane, 1);
    ASSERT_FALSE(HasFatalFailure());
    settledPane(pane);

    const std::string path = m_env.root() + "/order.psd";
    ASSERT_EQ(xdotool({"key", "ctrl+s"}), 0);
    Frame save;
    ASSERT_TRUE(eventually([&] {
        save = findTitled(m_display, DefaultRootWindow(m_display), "Save As", anyFrame);
        return save.window != 0;
    })) << output();
    typeOver(path);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(eventually([&] { return windowTitle().find("order.psd @") != std::string::npos; })) << output();
    // psd-tools lists the layers bottom first.
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"import sys\nfrom psd_tools import PSDImage\n"
                            "print(','.join(layer.name for layer in PSDImage.open(sys.argv[1])))\n\" '" +
                            path + "' 2>&1"),
              "Background,Layer 02,Layer 01\n");
}

// The main window maximised and given its normal place back by the window
// manager, as its title bar's button asks: maximised, the window takes the
// manager's place and asks for no other, so the manager tells it of its
// place a few times only and a click on File still opens the menu; given
// its normal place back, it has its earlier size again.
TEST_P(ProgramPainterPanesX11, TheManagersMaximisingIsTakenAsItComes)
{
    if (!GetParam())
        GTEST_SKIP() << "only a window manager maximises the window on its own";
    const auto size = [&] {
        XWindowAttributes a{};
        XGetWindowAttributes(m_display, m_window, &a);
        return std::make_pair(a.width, a.height);
    };
    const auto normal = size();
    const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
    ASSERT_LT(normal.first, screenWidth - 100);
    XSelectInput(m_display, m_window, StructureNotifyMask);
    askToMaximize(true);
    ASSERT_TRUE(eventually([&] { return size().first > screenWidth - 100; })) << output();
    // The manager may move the window once more after sizing it: the menu
    // bar is clicked where the window holds still.
    ASSERT_TRUE(holdsStill([] { return true; }));
    click(m_left + kFileMenuX, m_top + kMenuBarY);
    ASSERT_TRUE(eventually([&] { return menuShown(); })) << "the File menu did not open\n" << output();
    // A second click closes the menu; Escape would leave the menu bar
    // taking the keys.
    click(m_left + kFileMenuX, m_top + kMenuBarY);
    ASSERT_TRUE(eventually([&] { return !menuShown(); })) << output();
    int notices = 0;
    for (XEvent event; XCheckTypedWindowEvent(m_display, m_window, ConfigureNotify, &event);)
        ++notices;
    EXPECT_LE(notices, 8);
    askToMaximize(false);
    EXPECT_TRUE(eventually([&] { return size() == normal; }))
        << size().first << "x" << size().second << " instead of " << normal.first << "x" << normal.second;
}

// Each start shows the main window where the last one left it; in a
// manager's frame it would otherwise come a border and a title lower each
// time. (The first start here came before the manager, which may move the
// window as it takes it: the starts compared come after.)
TEST_P(ProgramPainterPanesX11, EachStartShowsTheWindowWhereTheLastLeftIt)
{
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(m_display, m_window, &name) && name);
    const std::string title = name;
    XFree(name);
    // Quits, starts again and waits until the new window holds still in
    // its frame; a manager's frame holds it, so it is looked for below.
    const auto startAgain = [&] {
        // Ctrl+Q goes to the window with the focus, which a pane shown late
        // may have taken from the main window: it is asked again until the
        // program has ended.
        int looksSinceAsked = 0;
        ASSERT_TRUE(eventually([&] {
            if (ended())
                return true;
            if (looksSinceAsked++ % 100 == 0) {
                if (m_manager > 0)
                    xdotool({"windowactivate", "--sync", std::to_string(m_window)});
                xdotool({"key", "ctrl+q"});
            }
            return false;
        })) << "Ctrl+Q did not end the program\n"
            << output();
        ASSERT_EQ(m_status, 0);
        m_exited = false;
        m_child = program_process::start(m_env, arguments(m_env), true);
        ASSERT_GT(m_child.pid, 0);
        ASSERT_TRUE(eventually([&] {
            m_window = findTitled(m_display, DefaultRootWindow(m_display), title.c_str(),
                                  [&](const Frame& f) { return f.width == m_width; })
                           .window;
            return m_window != 0;
        })) << output();
        ASSERT_TRUE(holdsStill([&] {
            return framed() && screenPixel(m_display, m_left + m_width / 2, middleY()) == 0xFFFFFFu;
        })) << "the window did not hold still\n"
            << output();
    };
    startAgain();
    ASSERT_FALSE(HasFatalFailure());
    const int left = m_left, top = m_top;
    startAgain();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_left, left);
    EXPECT_EQ(m_top, top);
}

// The layer pane shown from the start, without the introduction: no menu
// of the menu bar is needed before the marking menus are opened.
class ProgramPainterMenusX11 : public ProgramPainterPanesX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
    }
};

// A marking menu held open shows its eight pictures, each with its label,
// over what was on the screen beneath it: the Rondel's first button's menu,
// and the layer menu over the top row.
TEST_P(ProgramPainterMenusX11, TheRondelsMarkingMenuShowsItsLabelsOverTheScreenBeneath)
{
    const XdotoolRun run = [&](std::vector<std::string> arguments) { return xdotool(arguments); };
    const HeldMarkingMenu menu =
        holdMarkingMenu(m_display, run, m_left + kRondelButton0X, m_top + m_height - 1 - kRondelButton0Y);
    const std::string faults = markingMenuFaults(menu);
    EXPECT_TRUE(releaseHeldMarkingMenu(m_display, run)) << output();
    EXPECT_EQ(faults, "") << output();
}

TEST_P(ProgramPainterMenusX11, ARowsMarkingMenuShowsItsLabelsOverTheScreenBeneath)
{
    Frame pane;
    ASSERT_TRUE(eventually([&] { return (pane = layerPane()).window != 0; })) << output();
    addLayer(pane);
    ASSERT_TRUE(eventually([&] { return layerPane().height > pane.height; })) << output();
    parkPointer();
    settledPane(pane, 30);
    const XdotoolRun run = [&](std::vector<std::string> arguments) { return xdotool(arguments); };
    const HeldMarkingMenu menu =
        holdMarkingMenu(m_display, run, pane.x + kRowMenuPoint[0], pane.y + kFirstRowTop + kRowMenuPoint[1]);
    const std::string faults = markingMenuFaults(menu);
    EXPECT_TRUE(releaseHeldMarkingMenu(m_display, run)) << output();
    EXPECT_EQ(faults, "") << output();
}

TEST_P(ProgramPainterPanesX11, TheLayersIntroductionTellsInLinesOfTextWhatTheListDoes)
{
    chooseWindowMenuItem(kLayerEditorItem);
    Frame intro;
    ASSERT_TRUE(eventually([&] {
        intro = findTitled(m_display, DefaultRootWindow(m_display), "Use layer tools", anyFrame);
        return intro.window != 0;
    })) << output();
    // The picture fills the dialog from its top-left corner. Its lines of
    // text run below the drawings and right of the drawn rows (x 200 on),
    // where nothing else is drawn: the runs of rows there that hold dark
    // pixels, apart by three blank rows or more (an i's dot is nearer).
    const auto lines = [&] {
        const ScreenPart band = readScreen(m_display, intro.x + 200, intro.y + 184, 260, 52);
        int count = 0, blank = 3;
        for (int y = band.y; y < band.y + band.height; ++y) {
            bool ink = false;
            for (int x = band.x; x < band.x + band.width && !ink; ++x) {
                const std::uint32_t p = band.at(x, y);
                ink = (p >> 16 & 0xFFu) < 100 && (p >> 8 & 0xFFu) < 100 && (p & 0xFFu) < 100;
            }
            count += ink && blank >= 3;
            blank = ink ? 0 : blank + 1;
        }
        return count;
    };
    EXPECT_TRUE(eventually([&] { return lines() == 3; })) << lines() << " lines of text\n" << output();
    // Its Close button sits in the bottom-right corner.
    click(intro.x + intro.width - 47, intro.y + intro.height - 12);
    EXPECT_TRUE(eventually(
        [&] { return !findTitled(m_display, DefaultRootWindow(m_display), "Use layer tools", anyFrame).window; }));
}

// Each dialog, moved so that its right part lies over the layer pane,
// stands in front of the pane: where they overlap the screen shows the
// dialog's own pixels, as seen first with the dialog clear of the pane.
TEST_P(ProgramPainterMenusX11, DialogsMovedOverTheLayerPaneStandInFrontOfIt)
{
    Frame pane;
    ASSERT_TRUE(eventually([&] { return (pane = layerPane()).window != 0; })) << output();
    settledPane(pane);
    // Keys go to the window with the focus, which may be the pane's; only
    // a window manager activates a window it is asked to.
    const auto keyToMainWindow = [&](const char* key) {
        ASSERT_EQ(xdotool({m_manager > 0 ? "windowactivate" : "windowfocus", "--sync", std::to_string(m_window)}), 0);
        ASSERT_EQ(xdotool({"key", key}), 0);
    };
    struct Opened {
        const char* title;
        std::function<void()> open;
    };
    const Opened dialogs[] = {
        {"Edit Text Layer", [&] { click(pane.x + kAddTextButton[0], pane.y + kAddTextButton[1]); }},
        {"Open", [&] { keyToMainWindow("ctrl+o"); }},
        {"Preferences", [&] { keyToMainWindow("ctrl+comma"); }},
    };
    const auto shown = [&](const char* title) {
        return findTitled(m_display, DefaultRootWindow(m_display), title, anyFrame);
    };
    for (const Opened& d : dialogs) {
        d.open();
        ASSERT_FALSE(HasFatalFailure()) << d.title;
        Frame dialog;
        ASSERT_TRUE(eventually([&] { return (dialog = shown(d.title)).window != 0; })) << d.title << "\n" << output();
        // Its place once it holds still there, with its pixels: a loaded
        // program paints what the move laid bare a control at a time, so
        // ten looks in a row must agree.
        const auto moveTo = [&](int x, int y) {
            ASSERT_EQ(xdotool({"windowmove", std::to_string(dialog.window), std::to_string(x), std::to_string(y)}), 0);
            ScreenPart previous;
            Frame before;
            int agreeing = 0;
            // A caret blinking meanwhile is not a paint still under way: on a
            // loaded machine ten looks may take longer than one blink.
            constexpr std::size_t kCaretPixels = 64;
            const auto alike = [&](const ScreenPart& a, const ScreenPart& b) {
                if (a.pixels.size() != b.pixels.size())
                    return false;
                std::size_t differing = 0;
                for (std::size_t i = 0; i < a.pixels.size(); ++i)
                    differing += a.pixels[i] != b.pixels[i];
                return differing <= kCaretPixels;
            };
            ASSERT_TRUE(eventually([&] {
                dialog = shown(d.title);
                const ScreenPart now = readScreen(m_display, dialog.x, dialog.y, dialog.width, dialog.height);
                const bool still =
                    dialog.window && dialog.x == before.x && dialog.y == before.y && alike(now, previous);
                agreeing = still ? agreeing + 1 : 0;
                before = dialog;
                previous = now;
                return agreeing >= 10 && std::abs(dialog.x - x) < 40 && std::abs(dialog.y - y) < 60;
            })) << d.title
                << " did not move to " << x << ", " << y;
        };
        moveTo(10, pane.y);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_LT(dialog.x + dialog.width, pane.x) << d.title << " does not fit left of the pane";
        const ScreenPart own = readScreen(m_display, dialog.x, dialog.y, dialog.width, dialog.height);
        constexpr int kOver = 120;  // the dialog's right part over the pane
        moveTo(pane.x + kOver - dialog.width, pane.y + 20);
        ASSERT_FALSE(HasFatalFailure());
        const int left = std::max(dialog.x, pane.x), right = std::min(dialog.x + dialog.width, pane.x + pane.width);
        const int top = std::max(dialog.y, pane.y), bottom = std::min(dialog.y + dialog.height, pane.y + pane.height);
        ASSERT_TRUE(left + 50 < right && top + 50 < bottom) << d.title << " does not overlap the pane";
        // A caret may blink meanwhile: a few pixels may differ.
        int differing = 0;
        EXPECT_TRUE(eventually([&] {
            const ScreenPart overlap = readScreen(m_display, left, top, right - left, bottom - top);
            differing = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    differing += overlap.at(x, y) != own.at(own.x + x - dialog.x, own.y + y - dialog.y);
            return differing * 50 < (right - left) * (bottom - top);
        })) << differing
            << " of the " << (right - left) * (bottom - top) << " pixels over the pane are not " << d.title << "'s own";
        ASSERT_EQ(xdotool({"key", "Escape"}), 0);
        ASSERT_TRUE(eventually([&] { return !shown(d.title).window; })) << d.title << "\n" << output();
    }
}

TEST_P(ProgramPainterPanesX11, TheColourEditorFromTheWindowMenuTakesAClickOnItsWheel)
{
    chooseWindowMenuItem(kColorEditorItem);
    Frame editor;
    ASSERT_TRUE(eventually([&] {
        editor = findTitled(m_display, DefaultRootWindow(m_display), "Colors", anyFrame);
        return editor.window != 0;
    })) << output();
    settledWindow();
    // The swatch right of the eyedropper, black with the first start's
    // colour; the wheel's green left of its centre.
    const int swatchX = editor.x + 118, swatchY = editor.y + 295;
    const int wheelX = editor.x + 30, wheelY = editor.y + 60;
    ASSERT_TRUE(eventually([&] { return screenPixel(m_display, swatchX, swatchY) == 0u; })) << output();
    click(wheelX, wheelY);
    EXPECT_TRUE(eventually([&] { return screenPixel(m_display, swatchX, swatchY) != 0u; }))
        << "the swatch stayed black\n"
        << output();
    chooseWindowMenuItem(kColorEditorItem);
    ASSERT_TRUE(
        eventually([&] { return !findTitled(m_display, DefaultRootWindow(m_display), "Colors", anyFrame).window; }));
    parkPointer();
    settledWindow();
    EXPECT_GE(darkestNear(window(), wheelX, wheelY), kDark) << "the click painted on the canvas beneath the editor";
}

const auto windowManagerName = [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("WithOpenbox") : std::string("Bare");
};
INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramPainterPanesX11, ::testing::Values(false, true), windowManagerName);
INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramPainterMenusX11, ::testing::Values(false, true), windowManagerName);

}  // namespace
