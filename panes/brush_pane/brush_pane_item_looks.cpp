/*
 * Builds the pictures and colours that the brush pane's bars, backgrounds and toggles show in each
 * state. The makers derive picture names from a base name, so a new base needs files for each
 * suffix used here. What they return is newly made and is handed to an item or to another look,
 * while the colours are shared.
 */
#include "panes/brush_pane/brush_pane_item_looks.h"

#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_item_reps.h"
#include "ui/layout_item.h"

namespace brush_pane_looks {

namespace {

// The state looks of the title and the bottom bar: two columns floating,
// docked left, docked right, then the same with one column.
const char* const kLookNames[6] = {"float2", "leftDocked2", "rightDocked2", "float", "leftDocked", "rightDocked"};
// The index is the dock look (0 floating, 1 left, 2 right) plus 3 for one column, as
// applyDockState selects it: docked right with one column is 2 + 3 = 5, "_1c_right_docked". The
// order must match kLookNames.
const char* const kLookSuffixes[6] = {"",    "_left_docked",    "_right_docked",
                                      "_1c", "_1c_left_docked", "_1c_right_docked"};

kyString::IString png(const std::string& name) { return kyString::IString(name.c_str()); }

}  // namespace

ZnPaneGenericItemRep* look(const std::string& name, const std::string& normal, const std::string& over,
                           const std::string& pressed)
{
    auto* rep = new ZnPaneGenericItemRep(name);
    rep->setImageNames(png(normal + ".png"), png(over + ".png"), png(pressed + ".png"), png(normal + ".png"));
    return rep;
}

// For a base "bar", look 4 uses bar_1c_left_docked.png and bar_1c_left_docked_over.png. Look 0
// stays selected until the dock state is applied.
ZnMultiStateGenericItemRep* sixLooks(const std::string& repName, const std::string& base)
{
    auto* rep = new ZnMultiStateGenericItemRep(repName);
    for (int i = 0; i < 6; ++i) {
        const std::string normal = base + kLookSuffixes[i];
        rep->addStateRep(look(kLookNames[i], normal, normal + "_over", normal + "_over"));
    }
    rep->selectStateRep(0);
    return rep;
}

// One colour serves the four states, so hovering does not change the area.
kyUI::GenericLayoutItemRep* colourRep(const std::string& name, int r, int g, int b)
{
    auto* rep = new kyUI::GenericLayoutItemRep(name);
    kyUI::Color* colour = sharedPaneColor(r, g, b, 255);
    rep->setStateColors(colour, colour, colour, colour);
    return rep;
}

kyUI::WindowLayoutItem* toggle(const char* name, int x, const std::string& base, const kyString::IString& label)
{
    auto* item = new kyUI::WindowLayoutItem(name);
    item->setSize(30, 21)->setPosition(x, 9);
    setItemImages(item, png(base + ".png"), png(base + "_over.png"), png(base + "_press.png"), png(base + ".png"),
                  false);
    item->setLabel(label.asUTF8());
    return item;
}

// Accepts a null item and an item without a look.
void setRepState(kyUI::WindowLayoutItem* item, int state)
{
    if (item && item->rep() && item->rep()->state() != state)
        item->rep()->setState(state);
}

}  // namespace brush_pane_looks
