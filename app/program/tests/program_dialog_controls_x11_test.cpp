// Dialogs and their controls in the running program on a private Xvfb, with
// the tool, brush and layer panes shown, driven with xdotool as a user
// would: each dialog, JPEG Options, About and the save question among them,
// opens above the panes near the middle of the frame (the save question,
// which has no owner, of the screen) and Escape closes it; the panes shown
// again by a reset of every preference stay below Preferences, which keeps
// the keys; Canvas Size's unit list drops when clicked and "cm" chosen from
// it sets the width in centimetres; the Open dialog's list in a folder of 60
// pictures scrolls with the wheel and its thumb, and a double-click on the
// last name but four opens that picture; in Edit Text Layer a word made bold
// is drawn bold in the rich edit control and, after OK, in the text layer on
// the canvas, and a word given a colour in the colour chooser is drawn in
// it. Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/pane_windows_x11.h"
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

constexpr unsigned long kHighlight = 0x0078D7;  // the selected row
constexpr unsigned long kThumb = 0xC2C2C2;      // a scroll bar's thumb

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool found() const { return width > 0; }
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    int bottom() const { return y + height; }
};

class ProgramDialogControlsX11 : public RunningProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n"
                         "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n"
                         "<bool name=\"Layers Editor Visible\" value=\"true\" default=\"false\"/>\n"
                         "<bool name=\"Display Layers Introduction\" value=\"false\" default=\"true\"/>\n");
    }
    // The tool bar across the frame, the brush pane (83 wide) and the layer
    // pane (169 wide) when shown; width 0 when not.
    PaneFrame toolPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width > 600 && f.height < 60; });
    }
    PaneFrame brushPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == 83; });
    }
    PaneFrame layerPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == 169; });
    }
    bool panesShown() const { return toolPane().found() && brushPane().found() && layerPane().found(); }
    // Whether `upper` is stacked above `lower` on the screen.
    bool stackedAbove(Window upper, Window lower) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return false;
        int upperAt = -1, lowerAt = -1;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == upper)
                upperAt = int(i);
            if (children[i] == lower)
                lowerAt = int(i);
        }
        if (children)
            XFree(children);
        return upperAt > lowerAt && lowerAt >= 0;  // the listing runs bottom to top
    }

    void keys(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_EQ(xdotool({"key", name}), 0);
    }
    Window waitForWindow(const char* title)
    {
        Window found = 0;
        EXPECT_TRUE(eventually([&] { return (found = findViewableWindow(m_display, title)) != 0; })) << title << "\n"
                                                                                                     << output();
        return found;
    }
    void waitUntilGone(const char* title)
    {
        ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, title) == 0; })) << title << "\n" << output();
    }
    Box boxOf(Window w) const
    {
        XWindowAttributes a;
        Box box;
        if (!XGetWindowAttributes(m_display, w, &a))
            return box;
        Window unused = 0;
        XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &box.x, &box.y, &unused);
        box.width = a.width;
        box.height = a.height;
        return box;
    }
    static bool overlap(const Box& a, const Box& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // The viewable windows that lie over part of `w` and above it.
    std::vector<Window> coveringWindows(Window w) const
    {
        std::vector<Window> covering;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return covering;
        const Box mine = boxOf(w);
        bool above = false;  // the listing runs bottom to top
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (children[i] == w)
                above = true;
            else if (above && XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable &&
                     overlap(mine, boxOf(children[i])))
                covering.push_back(children[i]);
        }
        if (children)
            XFree(children);
        return covering;
    }
    // A viewable window whose top lies within a few pixels below `y`: a list
    // dropped below a field there; none found has width 0.
    Box shownBelow(int y) const
    {
        Box found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count && !found.found(); ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable) {
                const Box box = boxOf(children[i]);
                if (box.y >= y && box.y <= y + 16 && box.height > 20 && box.height < 400)
                    found = box;
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    // The bounding box of the topmost band of rows holding pixels of the
    // colour inside `part` (rows that follow each other); width 0 when none.
    static Box colourBox(const ScreenPart& part, unsigned long colour)
    {
        Box box;
        int left = part.width, right = -1, top = -1, bottom = -1;
        for (int row = 0; row < part.height; ++row) {
            bool any = false;
            for (int column = 0; column < part.width; ++column)
                if (part.at(part.x + column, part.y + row) == colour) {
                    any = true;
                    left = std::min(left, column);
                    right = std::max(right, column);
                }
            if (any) {
                if (top < 0)
                    top = row;
                bottom = row;
            } else if (top >= 0) {
                break;
            }
        }
        if (top < 0)
            return box;
        return Box{part.x + left, part.y + top, right - left + 1, bottom - top + 1};
    }
    // A scroll bar's thumb: the first column holding a run of at least 20
    // thumb-coloured pixels, widened over its neighbours (text edges never
    // make such a run).
    static Box thumbOf(const ScreenPart& part)
    {
        for (int column = 0; column < part.width; ++column)
            for (int row = 0, run = 0; row < part.height; ++row) {
                run = part.at(part.x + column, part.y + row) == kThumb ? run + 1 : 0;
                if (run < 20)
                    continue;
                const int top = row - run + 1;
                while (row + 1 < part.height && part.at(part.x + column, part.y + row + 1) == kThumb)
                    ++row;
                int right = column;
                while (right + 1 < part.width && part.at(part.x + right + 1, part.y + top + 1) == kThumb)
                    ++right;
                return Box{part.x + column, part.y + top, right - column + 1, row - top + 1};
            }
        return Box{};
    }
    // The small solid black triangles pointing down (combo boxes' buttons),
    // topmost first: rows of 7, 5, 3 and 1 pixels.
    static std::vector<Box> comboButtons(const ScreenPart& part)
    {
        std::vector<Box> buttons;
        auto black = [&](int column, int row) { return part.at(part.x + column, part.y + row) == 0; };
        for (int row = 0; row + 3 < part.height; ++row)
            for (int column = 1; column + 8 < part.width; ++column) {
                bool triangle = !black(column - 1, row) && !black(column + 7, row);
                for (int r = 0; r < 4 && triangle; ++r)
                    for (int c = r; c < 7 - r && triangle; ++c)
                        triangle = black(column + c, row + r);
                if (triangle && !black(column + 2, row + 3) && !black(column + 4, row + 3))
                    buttons.push_back(Box{part.x + column, part.y + row, 7, 4});
            }
        return buttons;
    }
    // Edit Text Layer opened with the text tool, held still, and its rich
    // edit control found on the screen.
    void openEditTextLayer(Box& edit)
    {
        // The text tool from the tool bar (a pane as wide as the frame), then a
        // click on the canvas opens Edit Text Layer.
        Box toolbar;
        ASSERT_TRUE(eventually([&] {
            const PaneFrame pane = toolPane();
            toolbar = Box{pane.x, pane.y, pane.width, pane.height};
            return toolbar.found();
        }));
        ASSERT_EQ(click(toolbar.x + 283, toolbar.y + 22), 0);
        const Box frame = boxOf(m_window);
        ASSERT_EQ(click(frame.centreX(), frame.centreY()), 0);
        const Window dialog = waitForWindow("Edit Text Layer");
        ASSERT_NE(dialog, 0u);
        // The dialog places itself after it shows: wait until it holds still.
        ScreenPart previous;
        ASSERT_TRUE(eventually([&] {
            const ScreenPart now = windowImage(dialog);
            const bool still = now.width > 0 && now.x == previous.x && now.y == previous.y && now == previous;
            previous = now;
            return still;
        }));
        // The rich edit control: the tallest white run down the dialog's middle,
        // 255 by 110 dialog units from (11, 31).
        ASSERT_TRUE(eventually([&] {
            const ScreenPart image = windowImage(dialog);
            int best = 0, start = -1;
            const int column = image.width / 2;
            for (int row = 0; row <= image.height; ++row) {
                const bool white = row < image.height && image.at(image.x + column, image.y + row) == 0xFFFFFFu;
                if (white && start < 0)
                    start = row;
                if (!white && start >= 0) {
                    if (row - start > best) {
                        best = row - start;
                        edit.y = image.y + start;
                        edit.height = best;
                    }
                    start = -1;
                }
            }
            if (best < 100)
                return false;
            int left = column, right = column;
            while (left > 0 && image.at(image.x + left - 1, edit.y + 5) == 0xFFFFFFu)
                --left;
            while (right + 1 < image.width && image.at(image.x + right + 1, edit.y + 5) == 0xFFFFFFu)
                ++right;
            edit.x = image.x + left;
            edit.width = right - left + 1;
            return edit.width > 200;
        })) << output();
    }
    // OK, the default button: framed in the highlight colour, in the
    // bottom quarter of the dialog; width 0 when none is seen.
    Box defaultButton(Window dialog) const
    {
        const ScreenPart image = windowImage(dialog);
        return colourBox(readScreen(m_display, image.x, image.y + image.height * 3 / 4, image.width, image.height / 4),
                         kHighlight);
    }
    int click(int x, int y, int times = 1)
    {
        return xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", std::to_string(times),
                        "--delay", "80", "1"});
    }
};

TEST_F(ProgramDialogControlsX11, DialogsOpenAboveThePanesNearTheMiddleAndEscapeClosesThem)
{
    ASSERT_TRUE(eventually([&] { return panesShown(); })) << output();
    const Box frame = boxOf(m_window);
    const Box screen = boxOf(DefaultRootWindow(m_display));
    // Dialogs open in the middle of their owner, the save question (which
    // has none) in the middle of the screen; the palettes keep their places.
    enum class Middle { OfFrame, OfScreen, Own };
    struct Opened {
        const char* title;
        std::function<void()> open;
        Middle middle;
    };
    const Opened dialogs[] = {
        {"Image Size",
         [&] {
             keys({"alt+i", "i"});
         },
         Middle::OfFrame},
        {"Canvas Size",
         [&] {
             keys({"alt+i", "s"});
         },
         Middle::OfFrame},
        {"Stylus Responsiveness",
         [&] {
             keys({"alt+e", "s"});
         },
         Middle::OfFrame},
        {"Steady Stroke",
         [&] {
             keys({"alt+e", "o"});
         },
         Middle::OfFrame},
        {"Colors", [&] { openFromWindowMenu(6, "Colors"); }, Middle::Own},
        {"Marlo Library", [&] { openFromWindowMenu(8, "Marlo Library"); }, Middle::Own},
        // A JPEG named in Save As asks for its quality before the save.
        {"JPEG Options",
         [&] {
             keys({"ctrl+shift+s"});
             if (!waitForWindow("Save As"))
                 return;
             keys({"Home", "shift+End"});
             ASSERT_EQ(xdotool({"type", m_env.root() + "/picture.jpg"}), 0);
             keys({"Return"});
         },
         Middle::OfFrame},
        {"About Quillmarch Brisk",
         [&] {
             keys({"alt+h", "a"});
         },
         Middle::OfFrame},
        // A stroke changes the picture, so a new one asks whether to save it.
        {"Varnholt Quillmarch Brisk",
         [&] {
             dragAlong(frame.x + 300, frame.x + 600, frame.centreY());
             ASSERT_TRUE(eventually([&] {
                 const ScreenPart row = readScreen(m_display, frame.x + 400, frame.centreY() - 5, 100, 11);
                 for (std::uint32_t p : row.pixels)
                     if (((p >> 16) & 0xFF) < 160)
                         return true;
                 return false;
             })) << "no stroke painted";
             keys({"ctrl+n"});
         },
         Middle::OfScreen},
    };
    for (const Opened& d : dialogs) {
        d.open();
        ASSERT_FALSE(HasFatalFailure()) << d.title;
        const Window dialog = waitForWindow(d.title);
        ASSERT_NE(dialog, 0u) << d.title;
        if (d.middle != Middle::Own) {
            const Box box = boxOf(dialog);
            const Box around = d.middle == Middle::OfFrame ? frame : screen;
            EXPECT_LE(std::abs(box.centreX() - around.centreX()), 40) << d.title;
            EXPECT_LE(std::abs(box.centreY() - around.centreY()), 40) << d.title;
        }
        EXPECT_EQ(coveringWindows(dialog), std::vector<Window>{}) << d.title << " lies under another window";
        ASSERT_EQ(xdotool({"key", "Escape"}), 0);
        waitUntilGone(d.title);
    }
}

// The reset of every preference on the Preferences sheet's last page places
// and shows the tool and brush panes again while the sheet runs: they stay
// below it, and the keys stay with it.
TEST_F(ProgramDialogControlsX11, PanesShownAgainWhilePreferencesRunStayBelowIt)
{
    ASSERT_TRUE(eventually([&] { return panesShown(); })) << output();
    const Window panes[] = {toolPane().window, brushPane().window};
    for (Window pane : panes)
        XSelectInput(m_display, pane, StructureNotifyMask);
    keys({"ctrl+comma"});
    const Window sheet = waitForWindow("Preferences");
    ASSERT_NE(sheet, 0u);
    // Factory Defaults, its third Reset, and OK (left of the default Cancel)
    // in the question that follows.
    keys({"ctrl+shift+Tab", "Tab", "Tab", "space"});
    const char* question = "Varnholt Quillmarch Brisk";
    ASSERT_NE(waitForWindow(question), 0u);
    keys({"shift+Tab", "space"});
    waitUntilGone(question);
    // Each pane mapped again, then the sheet above both.
    bool mapped[2] = {false, false};
    EXPECT_TRUE(eventually([&] {
        XEvent event;
        for (int i = 0; i < 2; ++i)
            while (XCheckTypedWindowEvent(m_display, panes[i], MapNotify, &event))
                mapped[i] = true;
        return mapped[0] && mapped[1] && stackedAbove(sheet, panes[0]) && stackedAbove(sheet, panes[1]);
    })) << "panes mapped again: "
        << mapped[0] << ", " << mapped[1];
    EXPECT_EQ(coveringWindows(sheet), std::vector<Window>{});
    // The keys are still the sheet's.
    keys({"Escape"});
    waitUntilGone("Preferences");
}

TEST_F(ProgramDialogControlsX11, TheUnitListDropsWhenClickedAndCentimetresSetTheWidth)
{
    keys({"alt+i", "s"});
    const Window dialog = waitForWindow("Canvas Size");
    ASSERT_NE(dialog, 0u);
    // The width's unit list is the upper of the two: a loaded program may
    // show the dialog before it has painted each control, so both are
    // waited for.
    std::vector<Box> buttons;
    ASSERT_TRUE(eventually([&] { return (buttons = comboButtons(windowImage(dialog))).size() == 2; }))
        << buttons.size() << " unit lists seen";
    const Box button = buttons.front();
    ASSERT_EQ(click(button.centreX(), button.centreY()), 0);
    // The list drops below the box: white with the chosen row highlighted.
    Box list;
    ASSERT_TRUE(eventually([&] { return (list = shownBelow(button.bottom())).found(); })) << output();
    const ScreenPart shown = readScreen(m_display, list.x, list.y, list.width, list.height);
    const Box chosen = colourBox(shown, kHighlight);
    ASSERT_TRUE(chosen.found()) << "no highlighted row in the dropped list";
    EXPECT_EQ(shown.at(list.x + list.width / 2, list.bottom() - 3), 0xFFFFFFu);
    // percent, pixels, inches, cm, mm: the fourth row.
    const int row = (list.height - 2) / 5;
    ASSERT_EQ(click(list.x + 20, list.y + 1 + row * 3 + row / 2), 0);
    ASSERT_TRUE(eventually([&] { return !shownBelow(button.bottom()).found(); }));

    // Ten centimetres wide at 100 pixels an inch: 394 pixels.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(button.x - 100), std::to_string(button.centreY()), "click", "1"}),
              0);
    ASSERT_EQ(xdotool({"key", "End", "shift+Home"}), 0);
    ASSERT_EQ(xdotool({"type", "10"}), 0);
    keys({"Tab", "Return"});
    waitUntilGone("Canvas Size");
    // The first field of Image Size, focused, is the width in pixels; the
    // canvas may take a moment to change, so Image Size is asked again.
    std::string copied;
    eventually([&] {
        if (xdotool({"key", "alt+i"}) != 0 || xdotool({"key", "i"}) != 0 || !waitForWindow("Image Size"))
            return false;
        xdotool({"key", "Home", "shift+End", "ctrl+c"});
        // A short look at the clipboard: an older width stays there until
        // the copy arrives.
        for (int look = 0; look < 50 && copied != "394" && copied != "393"; ++look) {
            copied = commandOutput("env DISPLAY=" + m_xvfb->name() + " xclip -o -selection clipboard 2>/dev/null");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        xdotool({"key", "Escape"});
        eventually([&] { return findViewableWindow(m_display, "Image Size") == 0; });
        return copied == "394" || copied == "393";
    });
    EXPECT_TRUE(copied == "394" || copied == "393") << "width after 10 cm: " << copied;
}

// Dark pixels (red and green below 100) inside a box of the screen.
int inkIn(Display* display, const Box& box)
{
    const ScreenPart part = readScreen(display, box.x, box.y, box.width, box.height);
    int ink = 0;
    for (std::uint32_t p : part.pixels)
        ink += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100;
    return ink;
}

// The ink of each of two words on one line inside a box of the screen,
// split at the widest run of blank columns between the first and last inked
// ones; both 0 when the box holds no such line.
std::pair<int, int> twoWordsInk(Display* display, const Box& box)
{
    const ScreenPart part = readScreen(display, box.x, box.y, box.width, box.height);
    std::vector<int> columns(static_cast<std::size_t>(part.width), 0);
    for (int row = 0; row < part.height; ++row)
        for (int column = 0; column < part.width; ++column) {
            const std::uint32_t p = part.at(part.x + column, part.y + row);
            columns[static_cast<std::size_t>(column)] += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100;
        }
    int first = -1, last = -1;
    for (int column = 0; column < part.width; ++column)
        if (columns[static_cast<std::size_t>(column)] > 0) {
            if (first < 0)
                first = column;
            last = column;
        }
    int gapStart = -1, gapWidth = 0;
    for (int column = first + 1, run = 0; first >= 0 && column < last; ++column) {
        run = columns[static_cast<std::size_t>(column)] == 0 ? run + 1 : 0;
        if (run > gapWidth) {
            gapWidth = run;
            gapStart = column - run + 1;
        }
    }
    if (gapStart < 0)
        return {0, 0};
    int left = 0, right = 0;
    for (int column = first; column <= last; ++column)
        (column < gapStart ? left : right) += columns[static_cast<std::size_t>(column)];
    return {left, right};
}

TEST_F(ProgramDialogControlsX11, AWordMadeBoldIsDrawnBoldInTheRichEditControlAndInTheLayerAfterOk)
{
    Box edit;
    openEditTextLayer(edit);
    if (HasFatalFailure())
        return;
    // One word twice, so the bold one can be weighed against the plain one.
    ASSERT_EQ(click(edit.x + 20, edit.y + 20), 0);
    ASSERT_EQ(xdotool({"type", "world world"}), 0);
    const Box text{edit.x, edit.y, edit.width, edit.height / 2};
    int plain = 0;
    ASSERT_TRUE(eventually([&] { return (plain = inkIn(m_display, text)) > 200; })) << "no text drawn";

    // The second "world" selected, then the B button (158..180 by 7..24 units).
    ASSERT_EQ(xdotool({"key", "shift+Left", "shift+Left", "shift+Left", "shift+Left", "shift+Left"}), 0);
    const double unitX = edit.width / 255.0, unitY = edit.height / 110.0;
    ASSERT_EQ(click(edit.x + int((169 - 11) * unitX), edit.y - int((31 - 15.5) * unitY)), 0);
    keys({"End"});
    int bold = 0;
    EXPECT_TRUE(eventually([&] { return (bold = inkIn(m_display, text)) > plain + plain / 10; }))
        << "plain " << plain << ", with the bold word " << bold;

    // OK: the text layer on the canvas shows the second word bolder.
    const Window dialog = findViewableWindow(m_display, "Edit Text Layer");
    const Box ok = defaultButton(dialog);
    ASSERT_TRUE(ok.found()) << "no default button in Edit Text Layer";
    ASSERT_EQ(click(ok.centreX(), ok.centreY()), 0);
    waitUntilGone("Edit Text Layer");
    // The text stands centred on the point clicked, the frame's middle.
    const Box frame = boxOf(m_window);
    const Box layer{frame.centreX() - 300, frame.centreY() - 60, 600, 120};
    std::pair<int, int> ink;
    EXPECT_TRUE(eventually([&] {
        ink = twoWordsInk(m_display, layer);
        return ink.first > 50 && ink.second > ink.first + ink.first / 10;
    })) << "the plain word's ink "
        << ink.first << ", the bold one's " << ink.second;
}

// Letters typed as soon as Edit Text Layer shows go to its text, not to
// the font list beside it: the text control shows them, the font list keeps
// its look, and OK puts the text on the canvas.
TEST_F(ProgramDialogControlsX11, LettersTypedAsEditTextLayerOpensAreItsTextAndLeaveTheFont)
{
    Box edit;
    openEditTextLayer(edit);
    if (HasFatalFailure())
        return;
    // The font list: 12..113 by 7..21 units.
    const double unitX = edit.width / 255.0, unitY = edit.height / 110.0;
    const Box fonts{edit.x + int((12 - 11) * unitX), edit.y - int((31 - 7) * unitY), int(101 * unitX), int(14 * unitY)};
    const ScreenPart fontShown = readScreen(m_display, fonts.x, fonts.y, fonts.width, fonts.height);
    ASSERT_EQ(xdotool({"type", "hello"}), 0);
    const Box text{edit.x, edit.y, edit.width, edit.height / 2};
    EXPECT_TRUE(eventually([&] { return inkIn(m_display, text) > 100; })) << "the letters are not in the text";
    EXPECT_TRUE(readScreen(m_display, fonts.x, fonts.y, fonts.width, fonts.height) == fontShown)
        << "the font list changed";

    const Window dialog = findViewableWindow(m_display, "Edit Text Layer");
    const Box ok = defaultButton(dialog);
    ASSERT_TRUE(ok.found()) << "no default button in Edit Text Layer";
    ASSERT_EQ(click(ok.centreX(), ok.centreY()), 0);
    waitUntilGone("Edit Text Layer");
    // The text stands centred on the point clicked, the frame's middle.
    const Box frame = boxOf(m_window);
    const Box layer{frame.centreX() - 300, frame.centreY() - 60, 600, 120};
    EXPECT_TRUE(eventually([&] { return inkIn(m_display, layer) > 50; })) << "no text on the canvas";
}

// Pixels clearly red inside a box of the screen.
int redIn(Display* display, const Box& box)
{
    const ScreenPart part = readScreen(display, box.x, box.y, box.width, box.height);
    int red = 0;
    for (std::uint32_t p : part.pixels)
        red += ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
    return red;
}

TEST_F(ProgramDialogControlsX11, AColourChosenInTheColourDialogColoursTheSelectedWord)
{
    Box edit;
    openEditTextLayer(edit);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(click(edit.x + 20, edit.y + 20), 0);
    ASSERT_EQ(xdotool({"type", "hello world"}), 0);
    const Box text{edit.x, edit.y, edit.width, edit.height / 2};
    ASSERT_TRUE(eventually([&] { return inkIn(m_display, text) > 200; })) << "no text drawn";
    EXPECT_EQ(redIn(m_display, text), 0);

    // "world" selected, then the swatch (247..266 by 7..24 units).
    ASSERT_EQ(xdotool({"key", "shift+Left", "shift+Left", "shift+Left", "shift+Left", "shift+Left"}), 0);
    const double unitX = edit.width / 255.0, unitY = edit.height / 110.0;
    ASSERT_EQ(click(edit.x + int((256.5 - 11) * unitX), edit.y - int((31 - 15.5) * unitY)), 0);
    const Window chooser = waitForWindow("Color");
    ASSERT_NE(chooser, 0u);
    // The basic red: the first cell of that colour in the chooser.
    Box red;
    ASSERT_TRUE(eventually([&] {
        const ScreenPart image = windowImage(chooser);
        auto isRed = [&](int x, int y) {
            return x < image.width && y < image.height && image.at(image.x + x, image.y + y) == 0xFF0000u;
        };
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column) {
                int width = 0, height = 0;
                while (isRed(column + width, row))
                    ++width;
                while (isRed(column, row + height))
                    ++height;
                if (width > 4 && height > 4) {
                    red = Box{image.x + column, image.y + row, width, height};
                    return true;
                }
                column += width;
            }
        return false;
    })) << output();
    ASSERT_EQ(click(red.centreX(), red.centreY()), 0);
    const Box ok = defaultButton(chooser);
    ASSERT_TRUE(ok.found()) << "no default button in the chooser";
    ASSERT_EQ(click(ok.centreX(), ok.centreY()), 0);
    waitUntilGone("Color");

    // The caret after the word: the word shows its new colour unselected.
    ASSERT_EQ(click(edit.x + edit.width - 20, edit.y + 20), 0);
    int reddened = 0;
    EXPECT_TRUE(eventually([&] { return (reddened = redIn(m_display, text)) > 50; }))
        << "red pixels after the colour was chosen: " << reddened;
    keys({"Escape"});
    waitUntilGone("Edit Text Layer");
}

class ProgramOpenDialogListX11 : public ProgramDialogControlsX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        ProgramDialogControlsX11::prepare(env);
        m_folder = env.root() + "/pictures";
        const std::string make =
            "/usr/bin/python3 -c \"import sys\nfrom PIL import Image\n"
            "for i in range(60): Image.new('RGB', (8, 8), (200, 0, 0)).save("
            "sys.argv[1] + '/picture_%d.png' % i)\" '" +
            m_folder + "'";
        ASSERT_EQ(std::system(("mkdir -p '" + m_folder + "' && " + make).c_str()), 0);
    }
    std::string m_folder;
};

TEST_F(ProgramOpenDialogListX11, TheWheelTheThumbAndEndReachTheLastNamesAndADoubleClickOpensOne)
{
    keys({"ctrl+o"});
    const Window dialog = waitForWindow("Open");
    ASSERT_NE(dialog, 0u);
    ASSERT_EQ(xdotool({"type", m_folder + "/"}), 0);
    keys({"Return"});
    // The list of 61 names ([..] first) shows a scroll bar with its thumb at the top.
    Box thumb;
    ASSERT_TRUE(eventually([&] { return (thumb = thumbOf(windowImage(dialog))).found(); })) << output();
    const Box first = thumb;

    // Two notches of the wheel over the list move it and its thumb down.
    ASSERT_EQ(
        xdotool({"mousemove", std::to_string(thumb.x - 150), std::to_string(thumb.y + 40), "click", "5", "click", "5"}),
        0);
    ASSERT_TRUE(eventually([&] {
        thumb = thumbOf(windowImage(dialog));
        return thumb.found() && thumb.y > first.y;
    }));

    // The thumb dragged far down stops at the bottom of its track.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(thumb.centreX()), std::to_string(thumb.centreY()), "mousedown", "1",
                       "mousemove", std::to_string(thumb.centreX()), std::to_string(thumb.centreY() + 60), "mousemove",
                       std::to_string(thumb.centreX() + 40), std::to_string(thumb.centreY() + 600), "mouseup", "1"}),
              0);
    Box bottom;
    ASSERT_TRUE(eventually([&] {
        bottom = thumbOf(windowImage(dialog));
        return bottom.found() && bottom.y > thumb.y + 60;
    }));

    // A click on a name, then End: the last name (picture_9) is chosen and
    // shown; four up is picture_59, drawn highlighted.
    ASSERT_EQ(click(thumb.x - 150, bottom.y + 5), 0);
    keys({"End", "Up", "Up", "Up", "Up"});
    Box chosen;
    ASSERT_TRUE(eventually([&] {
        const ScreenPart image = windowImage(dialog);
        chosen = colourBox(image, kHighlight);
        return chosen.found() && chosen.height >= 10 && chosen.bottom() < bottom.bottom() &&
               chosen.y > bottom.bottom() - 7 * chosen.height;
    })) << "the highlighted row is not fifth from the bottom";
    ASSERT_EQ(click(thumb.x - 150, chosen.centreY(), 2), 0);
    EXPECT_TRUE(eventually([&] {
        return findViewableWindow(m_display, (std::string(kMainFrameTitle) + "picture_59.png").c_str(), true) != 0;
    })) << output();
}

}  // namespace
