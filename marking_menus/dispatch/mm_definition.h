#pragma once
// The menus of the Rondel's seven buttons as definitions: a name, a tooltip,
// four button pictures and eight command ids each, kept in one process-wide
// store by name ("MM0" ... "MM6") that the Rondel menu file is read into and
// written from. Main thread only.
#include "foundation/strings/istring.h"
#include "services/preferences/persistent_data.h"

#include <vector>

class ZnMMDefinition {
public:
    virtual ~ZnMMDefinition() = default;

    void setName(const kyString::IString& text) { name = text; }
    void setTooltip(const kyString::IString& text) { tooltip = text; }
    void setOverlayImages(const kyString::IString& normal, const kyString::IString& disabled,
                          const kyString::IString& rolledOver, const kyString::IString& pressed);
    // Menu order a ... h: upper left, up, upper right, left, right, lower
    // left, down, lower right.
    void setCommands(int a, int b, int c, int d, int e, int f, int g, int h);
    bool hasEightCommands() const { return commands.size() == 8; }

    kyString::IString name = kyString::IString(u"MM: no name");
    kyString::IString tooltip = kyString::IString(u"MM: no tooltip");
    // Empty, or normal, disabled, rolledOver, pressed.
    std::vector<kyString::IString> overlayImages;
    std::vector<int> commands;
};

bool operator==(const ZnMMDefinition& a, const ZnMMDefinition& b);

// The name of a definition made empty by definitionFor and never filled:
// such a definition is not written to the file.
const kyString::IString& unnamedDefinitionName();

class ZnRondelMMData : public kyPersistentData {
public:
    explicit ZnRondelMMData(const kyString::IString& key) : kyPersistentData(key) {}

    ZnMMDefinition definition;
};

// "MM0" ... "MM6" for the button index.
kyString::IString rondelMenuName(int index);

// The process-wide store, made empty on first use.
kyPersistentDataMap& rondelMMDataStore();
// The definition stored under the name; an empty one is stored first when
// there is none.
ZnMMDefinition* definitionFor(const kyString::IString& name);
// An entry already stored under the name is answered unchanged; otherwise
// a copy of the definition is stored.
ZnMMDefinition* storeDefinition(const kyString::IString& name, const ZnMMDefinition& definition);
// The same two on another map (the reader's, tests').
ZnMMDefinition* definitionIn(kyPersistentDataMap& store, const kyString::IString& name);
ZnMMDefinition* storeDefinitionIn(kyPersistentDataMap& store, const kyString::IString& name,
                                  const ZnMMDefinition& definition);
