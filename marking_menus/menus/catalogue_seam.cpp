// The brush library speaks of brushes by their library ids (custom brushes
// by ids from 10000); the catalogue keys built-in brushes by their command
// ids. This adapter translates between the two and is what the brush
// library stores its brushes through.
#include "brushes/library/marking_menu_catalogue.h"
#include "marking_menus/menus/item_catalogue.h"

namespace {

constexpr int kFirstCustomId = 10000;

// The catalogue key of a brush the library names; 0 when the catalogue has
// no command for it.
int commandOfBrush(int id)
{
    if (id >= kFirstCustomId)
        return id;
    int command = 0;
    return findMarkingMenuItem(id, &command) ? command : 0;
}

class MenuCatalogueSeam : public ZnMarkingMenuCatalogue {
public:
    bool find(int cmdId, ZnMarkingMenuItem& item) override
    {
        const ZnMMCatalogueEntry* entry = catalogueEntry(commandOfBrush(cmdId));
        if (!entry)
            return false;
        item.cmdId = cmdId;
        item.label = entry->label;
        item.normalImage = entry->normalImage;
        item.highlightedImage = entry->overImage;
        return true;
    }

    bool imageOverride(int cmdId, kyString::IString& normal, kyString::IString& highlighted) override
    {
        int command = 0;
        return findMarkingMenuItem(cmdId, &command) && brushItemImages(command, normal, highlighted);
    }

    void store(const ZnMarkingMenuItem& item) override
    {
        const int command = commandOfBrush(item.cmdId);
        if (command)
            setCatalogueEntry({command, item.label, item.normalImage, item.highlightedImage});
    }

    void remove(int cmdId) override
    {
        const int command = commandOfBrush(cmdId);
        if (command)
            removeCatalogueEntry(command);
    }
};

}  // namespace

void installMarkingMenuCatalogue()
{
    static MenuCatalogueSeam seam;
    ZnMarkingMenuCatalogue::install(&seam);
}
