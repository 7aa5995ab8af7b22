#pragma once
// The Rondel as the program tests drive it: a hand-written menu file whose
// button 0 carries a chosen command on its upper item, read at the next
// start, and the xdotool steps that choose a marking-menu item by press,
// rest, move and release.
#include "app/program/tests/program_process.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

// xdotool's arguments: press on a marking-menu button at (x, y), rest until
// the menu shows, move by (dx, dy) in six steps and release there.
inline std::vector<std::string> markingMenuChoice(int x, int y, int dx, int dy)
{
    std::vector<std::string> arguments = {"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1", "sleep",
                                          "0.4"};
    for (int i = 1; i <= 6; ++i)
        arguments.insert(arguments.end(), {"mousemove", std::to_string(x + dx * i / 6), std::to_string(y + dy * i / 6),
                                           "sleep", "0.05"});
    arguments.insert(arguments.end(), {"sleep", "0.3", "mouseup", "1"});
    return arguments;
}

// Choosing button 0's upper item of a right-handed Rondel in a canvas view
// whose left edge is viewLeft and whose last row is viewBottom - 1.
inline std::vector<std::string> rondelUpperItemChoice(int viewLeft, int viewBottom)
{
    return markingMenuChoice(viewLeft + kRondelButton0X, viewBottom - 1 - kRondelButton0Y, 0, -120);
}

}  // namespace x11_session
