/*
 * Keeps menu definitions in a map under their menu names and answers pointers into the stored
 * entries, so a change made through such a pointer changes the store itself. The functions without
 * a map argument pass the process-wide store to the ones that take a map.
 */
#include "marking_menus/dispatch/mm_definition.h"

using kyString::IString;

void ZnMMDefinition::setOverlayImages(const IString& normal, const IString& disabled, const IString& rolledOver,
                                      const IString& pressed)
{
    // The file writer pairs these with its attribute names by position, so the order must not
    // change.
    overlayImages = {normal, disabled, rolledOver, pressed};
}

void ZnMMDefinition::setCommands(int a, int b, int c, int d, int e, int f, int g, int h)
{
    commands = {a, b, c, d, e, f, g, h};
}

bool operator==(const ZnMMDefinition& a, const ZnMMDefinition& b)
{
    return a.name == b.name && a.tooltip == b.tooltip && a.overlayImages == b.overlayImages && a.commands == b.commands;
}

const IString& unnamedDefinitionName()
{
    static const IString name(u"MM: no name");
    return name;
}

IString rondelMenuName(int index)
{
    IString name;
    // The index is not checked: 3 gives "MM3", and 7 would give "MM7".
    name.format(u"MM%i", index);
    return name;
}

kyPersistentDataMap& rondelMMDataStore()
{
    static kyPersistentDataMap store;
    return store;
}

ZnMMDefinition* definitionIn(kyPersistentDataMap& store, const IString& name)
{
    // The cast gives null for a missing entry and for one of another type; both lead to a new
    // entry.
    if (auto* data = dynamic_cast<ZnRondelMMData*>(store.find(name)))
        return &data->definition;
    auto* data = new ZnRondelMMData(name);
    store.store(name, data);
    return &data->definition;
}

ZnMMDefinition* storeDefinitionIn(kyPersistentDataMap& store, const IString& name, const ZnMMDefinition& definition)
{
    // The first definition stored under a name wins, so reading a file does not replace menus
    // already in the map.
    if (auto* data = dynamic_cast<ZnRondelMMData*>(store.find(name)))
        return &data->definition;
    auto* data = new ZnRondelMMData(name);
    data->definition = definition;
    store.store(name, data);
    return &data->definition;
}

ZnMMDefinition* definitionFor(const IString& name) { return definitionIn(rondelMMDataStore(), name); }

ZnMMDefinition* storeDefinition(const IString& name, const ZnMMDefinition& definition)
{
    return storeDefinitionIn(rondelMMDataStore(), name, definition);
}
