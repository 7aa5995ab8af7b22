#pragma once
// The Rondel as the program tests drive it: a hand-written menu file whose
// button 0 carries a chosen command on its upper item, read at the next
// start, and the choice of a marking-menu item by press, move and release,
// each step once the screen shows the one before it was taken.
#include "app/program/tests/program_process.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/x11_session.h"

namespace x11_session {

// The Rondel's button 0, in widget units (y up from the Rondel's lower-left
// corner, in the canvas's lower-left corner when right-handed).
constexpr int kRondelButton0X = 55, kRondelButton0Y = 131;

// Button 0's menu with upperItem on its upper item; its other items are
// those of the default tools menu.
inline void writeRondelMenuWithUpperItem(const PrivateEnvironment& env, int upperItem)
{
    std::system(("mkdir -p '" + env.applicationFolder() + "'").c_str());
    std::ofstream(env.applicationFolder() + "/RondelMMDefinition.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RondelMMDefinition version=\"1.1\">\n"
           "  <MM name=\"MM0\">\n    <MMTooltip value=\"Mine\"/>\n"
           "    <MMRondelOverlay normal=\"ToolsMM.png\" disabled=\"ToolsMM.png\" rolledOver=\"ToolsMM_over.png\""
           " pressed=\"ToolsMM_pressed.png\"/>\n"
           "    <MMCmd name=\"0\" value=\"500\"/><MMCmd name=\"1\" value=\""
        << upperItem
        << "\"/><MMCmd name=\"2\" value=\"501\"/>"
           "<MMCmd name=\"3\" value=\"607\"/><MMCmd name=\"4\" value=\"604\"/><MMCmd name=\"5\" value=\"606\"/>"
           "<MMCmd name=\"6\" value=\"504\"/><MMCmd name=\"7\" value=\"605\"/>\n"
           "  </MM>\n</RondelMMDefinition>\n";
}

// How a test runs xdotool on its display.
using XdotoolRun = std::function<int(std::vector<std::string>)>;

// Chooses a marking-menu item: a press on the button at (x, y), then, once
// the menu's own window shows (it holds the pointer from then on), a move by
// (dx, dy) and the release there, which reach it in their order; done when
// the menu's window has closed. False when the menu never showed or never
// closed.
inline bool chooseMarkingMenuItem(Display* display, const XdotoolRun& xdotool, int x, int y, int dx, int dy)
{
    const auto menuShown = [&] { return findViewableWindow(display, "Marking Menu") != 0; };
    if (xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}) != 0)
        return false;
    const bool shown = eventually(menuShown);
    std::vector<std::string> moves;
    for (int i = 1; i <= 6; ++i)
        moves.insert(moves.end(), {"mousemove", std::to_string(x + dx * i / 6), std::to_string(y + dy * i / 6)});
    moves.insert(moves.end(), {"mouseup", "1"});
    return xdotool(moves) == 0 && shown && eventually([&] { return !menuShown(); });
}

// A marking menu held open by a press that rests at (x, y): the screen
// before the press, and the menu's window once its drawing shows.
struct HeldMarkingMenu {
    ScreenPart under, shown;
    int centreX = 0, centreY = 0;
    XRectangle window{0, 0, 0, 0};
};

// What is wrong with the look of a held menu of eight pictures ("" when
// nothing): the window's corners, which no item covers, show the screen
// that was under them, and each item's disc round its label, 52 pixels from
// the centre in its direction, shows light letters on its coloured face. Only
// points on the screen are read.
inline std::string markingMenuFaults(const HeldMarkingMenu& menu)
{
    std::string faults;
    const ScreenPart& shown = menu.shown;
    if (shown.pixels.empty())
        return "no menu window";
    const auto onScreen = [&](int x, int y) {
        return x >= shown.x && y >= shown.y && x < shown.x + shown.width && y < shown.y + shown.height &&
               x >= menu.under.x && y >= menu.under.y && x < menu.under.x + menu.under.width &&
               y < menu.under.y + menu.under.height;
    };
    for (int corner = 0; corner < 4; ++corner) {
        const int x = corner % 2 ? menu.window.x + menu.window.width - 8 : menu.window.x + 8;
        const int y = corner / 2 ? menu.window.y + menu.window.height - 8 : menu.window.y + 8;
        if (onScreen(x, y) && shown.at(x, y) != menu.under.at(x, y))
            faults += "corner " + std::to_string(corner) + " is not the screen under it; ";
    }
    for (int item = 0; item < 8; ++item) {
        const double angle = item * 3.14159265358979 / 4;
        const int cx = menu.centreX + int(std::lround(52 * std::cos(angle)));
        const int cy = menu.centreY - int(std::lround(52 * std::sin(angle)));
        int letters = 0, face = 0;
        for (int y = cy - 9; y <= cy + 9; ++y)
            for (int x = cx - 9; x <= cx + 9; ++x) {
                if (!onScreen(x, y))
                    continue;
                const std::uint32_t p = shown.at(x, y);
                const int darkest = int(std::min({p >> 16 & 0xFFu, p >> 8 & 0xFFu, p & 0xFFu}));
                letters += darkest > 190;
                face += darkest < 170;
            }
        if (letters < 20 || face < 100)
            faults += "item " + std::to_string(item) + " (" + std::to_string(letters) + " light, " +
                      std::to_string(face) + " coloured); ";
    }
    return faults;
}

// Presses at (x, y) and rests there until the menu's window shows its
// items; `shown` stays empty when no menu window came.
inline HeldMarkingMenu holdMarkingMenu(Display* display, const XdotoolRun& xdotool, int x, int y)
{
    HeldMarkingMenu menu;
    menu.centreX = x;
    menu.centreY = y;
    menu.under = readScreen(display, 0, 0, DisplayWidth(display, DefaultScreen(display)),
                            DisplayHeight(display, DefaultScreen(display)));
    if (xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}) != 0)
        return menu;
    eventually([&] {
        const Window window = findViewableWindow(display, "Marking Menu");
        if (!window)
            return false;
        XWindowAttributes attributes;
        int left = 0, top = 0;
        Window unused = 0;
        if (!XGetWindowAttributes(display, window, &attributes) ||
            !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &unused))
            return false;
        // Only the part of the window on the screen can be read.
        const int x0 = std::max(left, 0), y0 = std::max(top, 0);
        const int x1 = std::min(left + attributes.width, menu.under.width),
                  y1 = std::min(top + attributes.height, menu.under.height);
        if (x1 <= x0 || y1 <= y0)
            return false;
        menu.window = XRectangle{short(left), short(top), (unsigned short)(attributes.width),
                                 (unsigned short)(attributes.height)};
        menu.shown = readScreen(display, x0, y0, x1 - x0, y1 - y0);
        return markingMenuFaults(menu).empty();
    });
    return menu;
}

// Ends a held menu by a release where it was pressed, which chooses
// nothing; true once its window has closed.
inline bool releaseHeldMarkingMenu(Display* display, const XdotoolRun& xdotool)
{
    return xdotool({"mouseup", "1"}) == 0 && eventually([&] { return !findViewableWindow(display, "Marking Menu"); });
}

// Chooses button 0's upper item of a right-handed Rondel in a canvas view
// whose left edge is viewLeft and whose last row is viewBottom - 1.
inline bool chooseRondelUpperItem(Display* display, const XdotoolRun& xdotool, int viewLeft, int viewBottom)
{
    return chooseMarkingMenuItem(display, xdotool, viewLeft + kRondelButton0X, viewBottom - 1 - kRondelButton0Y, 0,
                                 -120);
}

}  // namespace x11_session
