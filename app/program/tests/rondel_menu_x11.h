#pragma once
// The Rondel as the program tests drive it: a hand-written menu file whose
// button 0 carries a chosen command on its upper item, read at the next
// start, and the choice of a marking-menu item by press, move and release,
// each step once the screen shows the one before it was taken.
#include "app/program/tests/program_process.h"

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

// Chooses button 0's upper item of a right-handed Rondel in a canvas view
// whose left edge is viewLeft and whose last row is viewBottom - 1.
inline bool chooseRondelUpperItem(Display* display, const XdotoolRun& xdotool, int viewLeft, int viewBottom)
{
    return chooseMarkingMenuItem(display, xdotool, viewLeft + kRondelButton0X, viewBottom - 1 - kRondelButton0Y, 0,
                                 -120);
}

}  // namespace x11_session
