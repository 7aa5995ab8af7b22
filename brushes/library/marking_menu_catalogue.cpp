/*
 * Keeps menu items in a map by command id and hands out the current catalogue, either the
 * installed one or a built-in fallback. The base class works as it stands; an installed catalogue
 * overrides what it needs.
 */
#include "brushes/library/marking_menu_catalogue.h"

namespace {

ZnMarkingMenuCatalogue* s_installed = nullptr;

}  // namespace

bool ZnMarkingMenuCatalogue::find(int cmdId, ZnMarkingMenuItem& item)
{
    auto found = items.find(cmdId);
    if (found == items.end())
        return false;
    item = found->second;
    return true;
}

bool ZnMarkingMenuCatalogue::imageOverride(int, kyString::IString&, kyString::IString&) { return false; }

void ZnMarkingMenuCatalogue::store(const ZnMarkingMenuItem& item) { items[item.cmdId] = item; }

void ZnMarkingMenuCatalogue::remove(int cmdId) { items.erase(cmdId); }

ZnMarkingMenuCatalogue& ZnMarkingMenuCatalogue::instance()
{
    // Items stored here are not carried over when another catalogue is installed.
    static ZnMarkingMenuCatalogue inMemory;
    return s_installed ? *s_installed : inMemory;
}

void ZnMarkingMenuCatalogue::install(ZnMarkingMenuCatalogue* catalogue) { s_installed = catalogue; }
