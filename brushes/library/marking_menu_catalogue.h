#pragma once
// The marking menus' item catalogue as the brush library uses it: custom
// brushes appear in the marking menus and the Rondel through items stored
// here. The marking-menu subsystem installs its catalogue; until then an
// in-memory catalogue stands in.
#include "foundation/strings/istring.h"

#include <map>

struct ZnMarkingMenuItem {
    int cmdId = 0;
    kyString::IString label;
    kyString::IString normalImage;
    kyString::IString highlightedImage;
};

class ZnMarkingMenuCatalogue {
public:
    virtual ~ZnMarkingMenuCatalogue() = default;
    // Copies the item of the id into item; false when there is none.
    virtual bool find(int cmdId, ZnMarkingMenuItem& item);
    // The image pair the marking menus keep for the id; false when none.
    virtual bool imageOverride(int cmdId, kyString::IString& normal, kyString::IString& highlighted);
    // Stores the item under its command id, replacing an earlier one.
    virtual void store(const ZnMarkingMenuItem& item);
    virtual void remove(int cmdId);

    // The catalogue in use; the in-memory one until another is installed.
    static ZnMarkingMenuCatalogue& instance();
    // Installs catalogue (not owned); null goes back to the in-memory one.
    static void install(ZnMarkingMenuCatalogue* catalogue);

    std::map<int, ZnMarkingMenuItem> items;
};
