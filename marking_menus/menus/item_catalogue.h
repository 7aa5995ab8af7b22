#pragma once
// The marking-menu item catalogue: what a menu, the Rondel or a hotkey shows
// for every command id (label, normal, highlighted and disabled image) and
// which commands select built-in brushes. Process-wide and main-thread only;
// the static rows go in on first use, the brush library adds its brushes.
#include "foundation/strings/istring.h"

#include <map>
#include <memory>
#include <vector>

// The record a menu keeps per item. It owns copies of its texts, so a menu
// that keeps one stays valid when the catalogue entry it came from is
// rewritten or removed.
struct ZnMMItemInfo {
    int commandId = 0;
    kyString::IString label;  // tooltip text
    kyString::IString normalImage;
    kyString::IString highlightImage;
    kyString::IString disabledImage;
    bool flag = false;
    int extraA = 0;
    int extraB = 0;
    bool hasText = false;
    kyString::IString text;
    int refCount = 0;

    ZnMMItemInfo() = default;
    ZnMMItemInfo(const kyString::IString& label, int commandId, const kyString::IString& normalImage,
                 const kyString::IString& highlightImage, const kyString::IString& disabledImage, bool flag, int extraA,
                 int extraB);
    // A copy starts without text: text belongs to the menu that set it.
    ZnMMItemInfo(const ZnMMItemInfo& other);
    ZnMMItemInfo& operator=(const ZnMMItemInfo& other);
};

// One catalogue row.
struct ZnMMCatalogueEntry {
    int commandId = 0;
    // The record made by the first lookup; shared by every later lookup until
    // the entry is rewritten.
    std::shared_ptr<ZnMMItemInfo> cachedItem;
    bool hidden = false;
    kyString::IString disabledImage;
    kyString::IString label;  // already localised
    kyString::IString normalImage;
    kyString::IString overImage;
};

// What the brush library enters for one brush.
struct ZnMMCatalogueDescription {
    int id = 0;
    kyString::IString label;
    kyString::IString normalImage;
    kyString::IString overImage;
};

struct ZnMMCatalogueLabel {
    kyString::IString label;
    int ordinal = 0;
};

void buildMarkingMenuCatalogue();
void ensureMarkingMenuCatalogue();
// Enters the brush library's custom brushes (ids from 10000); an entry whose
// texts have not changed keeps its record.
void addCustomBrushItems();
void setCatalogueEntry(const ZnMMCatalogueDescription& description);
void removeCatalogueEntry(int id);

// The record of the command, or of Pencil when the catalogue lacks the id;
// null for a hidden entry. Owned by the catalogue: valid until the entry
// changes, so menus keep copies.
const ZnMMItemInfo* markingMenuItemFor(int commandId);
// The record of the command without a fallback; null when there is none.
const ZnMMItemInfo* catalogueItemFor(int commandId);
bool findMarkingMenuItem(int brushId, int* commandId);
bool brushIdForCommand(int commandId, int* brushId);
void listMarkingMenuCommandIds(std::vector<int>& out);
void listCatalogueLabels(std::map<int, ZnMMCatalogueLabel>& out);
bool isAssignableCommand(int id);
bool hasCatalogueEntry(int id);
bool brushItemImages(int commandId, kyString::IString& normal, kyString::IString& over);
// The general entry of the id, or null (for tests and the Rondel editor).
const ZnMMCatalogueEntry* catalogueEntry(int id);

// Makes this catalogue the one the brush library stores its brushes in.
void installMarkingMenuCatalogue();
