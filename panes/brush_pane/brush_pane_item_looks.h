#pragma once
// The makers of the brush pane's item looks: pictures by state, the six
// looks of its bars (two columns or one; floating, docked left or right),
// plain colours and the toggles of the bar under the title.
#include "foundation/strings/istring.h"

#include <string>

namespace kyUI {
class GenericLayoutItemRep;
class WindowLayoutItem;
}  // namespace kyUI
class ZnMultiStateGenericItemRep;
class ZnPaneGenericItemRep;

namespace brush_pane_looks {

// A look of its normal, over and pressed pictures (the names without ".png").
ZnPaneGenericItemRep* look(const std::string& name, const std::string& normal, const std::string& over,
                           const std::string& pressed);
// Normal, over (twice) and normal again, for each of the six looks.
ZnMultiStateGenericItemRep* sixLooks(const std::string& repName, const std::string& base);
kyUI::GenericLayoutItemRep* colourRep(const std::string& name, int r, int g, int b);
// A 30 x 21 toggle of the bar under the title, its pictures named after base.
kyUI::WindowLayoutItem* toggle(const char* name, int x, const std::string& base, const kyString::IString& label);
// Sets the item's look to the state unless it is in it already.
void setRepState(kyUI::WindowLayoutItem* item, int state);

}  // namespace brush_pane_looks
