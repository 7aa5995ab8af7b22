/*
 * Holds the built-in contents of the seven Rondel menus as fixed tables, each with one row per
 * button. The lookups share one range check, so titles, pictures and commands for an index come
 * from matching rows. A sandboxed manager changes two commands of the files menu after copying its
 * row.
 */
#include "marking_menus/dispatch/rondel_menu_manager.h"

#include "marking_menus/dispatch/mm_definition.h"

#include <algorithm>

using kyString::IString;

namespace {

constexpr int kMenuCount = 7;

bool isMenuIndex(int index) { return index >= 0 && index < kMenuCount; }

}  // namespace

IString ZnRondelMarkingMenuMgr::menuName(int index) const { return rondelMenuName(index); }

IString ZnRondelMarkingMenuMgr::menuTitle(int index) const
{
    static const char16_t* const kTitles[kMenuCount] = {
        u"Tools | Views", u"Brushes", u"Colors", u"Edit", u"Files", u"Interface Controls", u"Interface Controls"};
    return isMenuIndex(index) ? IString(kTitles[index]) : IString();
}

void ZnRondelMarkingMenuMgr::menuImages(int index, IString& normal, IString& disabled, IString& rolledOver,
                                        IString& pressed) const
{
    static const char16_t* const kBases[kMenuCount] = {u"ToolsMM", u"BrushesMM", u"ColoursMM", u"EditMM",
                                                       u"FileMM",  u"NubMM",     u"NubMMRight"};
    if (!isMenuIndex(index))
        return;
    // Index 0 gives "ToolsMM.png", "ToolsMM_over.png" and "ToolsMM_pressed.png"; the disabled
    // state shares the normal picture.
    const IString base(kBases[index]);
    normal = base + IString(u".png");
    disabled = normal;
    rolledOver = base + IString(u"_over.png");
    pressed = base + IString(u"_pressed.png");
}

void ZnRondelMarkingMenuMgrPlenum::defaultCommands(int index, int commands[8]) const
{
    // The columns follow the order of setCommands, so in the first row 500 is upper left and 502
    // is up.
    static const int kCommands[kMenuCount][8] = {
        {500, 502, 501, 607, 604, 606, 504, 605},  // tools and views
        {517, 514, 516, 505, 509, 510, 513, 511},  // brushes
        {558, 556, 570, 557, 566, 560, 584, 562},  // colours
        {589, 506, 503, 539, 534, 538, 537, 535},  // edit
        {542, 543, 541, 587, 585, 550, 544, 551},  // files
        {552, 574, 578, 554, 582, 555, 576, 580},  // interface controls, corner button
        {579, 575, 0, 583, 0, 581, 577, 0},        // the same, right-hand corner button
    };
    if (!isMenuIndex(index))
        return;
    std::copy(kCommands[index], kCommands[index] + 8, commands);
    // Left and right of the files menu change from 587 and 585 to 552 and 554. The shared table is
    // untouched, as only the caller's copy is altered.
    if (index == 4 && m_sandboxed) {
        commands[3] = 552;
        commands[4] = 554;
    }
}
