/*
 * Keeps a colour slot's data in a kyMarloPreset and the display name in the entry itself. The
 * constructor's mode settles whether the preset belongs to the registry, so that a write through
 * the entry changes the registry's copy, or is private and deleted with the entry. A lookup can
 * leave the entry with no preset, which is why the accessors test for one. An empty display name
 * is resolved by walking base colour names through the live library.
 */
#include "colour/marlo/marlo_color_entry.h"

#include "colour/marlo/marlo_color_library.h"

#include <set>

using kyString::IString;

ZnMarloColorEntry::ZnMarloColorEntry(Mode mode, const IString& name, const IString& group, const IString& baseColorName)
{
    switch (mode) {
    case Mode::Registered:
        m_preset = kyMarloPreset::registerOrGet(name, group, baseColorName);
        break;
    case Mode::Private:
        m_preset = new kyMarloPreset(name, group);
        m_ownsPreset = true;
        break;
    // Leaves m_preset null when the registry has no such name; assignFrom can still give the entry
    // a preset later.
    case Mode::Lookup:
        m_preset = kyMarloPreset::lookup(name);
        break;
    }
}

ZnMarloColorEntry::~ZnMarloColorEntry()
{
    if (m_ownsPreset)
        delete m_preset;
}

IString ZnMarloColorEntry::presetName() const { return m_preset ? m_preset->name() : IString(); }

void ZnMarloColorEntry::setPresetName(const IString& name)
{
    if (m_preset)
        m_preset->setName(name);
}

IString ZnMarloColorEntry::baseColorName() const { return m_preset ? m_preset->baseColorName() : IString(); }

void ZnMarloColorEntry::setBaseColorName(const IString& name)
{
    if (m_preset)
        m_preset->setBaseColorName(name);
}

IString ZnMarloColorEntry::groupName() const { return m_preset ? m_preset->group() : IString(); }

void ZnMarloColorEntry::setGroupName(const IString& name)
{
    if (m_preset)
        m_preset->setGroup(name);
}

int ZnMarloColorEntry::commandId() const { return m_preset ? m_preset->commandId() : -1; }

void ZnMarloColorEntry::setCommandId(int id)
{
    if (m_preset)
        m_preset->setCommandId(id);
}

void ZnMarloColorEntry::setEnabled(bool enabled)
{
    if (m_preset)
        m_preset->setEnabled(enabled);
}

kyColorRGBA ZnMarloColorEntry::color() const { return m_preset ? m_preset->color() : kyColorRGBA(0, 0, 0, 0); }

void ZnMarloColorEntry::setColor(const kyColorRGBA& color)
{
    if (m_preset)
        m_preset->setColor(color);
}

void ZnMarloColorEntry::setColorBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (m_preset)
        m_preset->setColorBytes(r, g, b, a);
}

// On a registered entry this overwrites the registry's preset, name and command id included, so a
// caller that wants a distinct slot sets those again afterwards, as insertCustomCopy does.
void ZnMarloColorEntry::assignFrom(const ZnMarloColorEntry& other)
{
    if (!m_preset) {
        m_preset = new kyMarloPreset(IString());
        m_ownsPreset = true;
    }
    if (other.m_preset)
        m_preset->assign(*other.m_preset);
    m_displayName = other.m_displayName;
}

IString ZnMarloColorEntry::displayName() const
{
    // With unnamed entries A based on B and B based on A, the walk records A, then B, and the
    // second insertion of A fails and ends it.
    std::set<const ZnMarloColorEntry*> passed;
    const ZnMarloColorEntry* entry = this;
    for (;;) {
        const IString base = entry->baseColorName();
        if (!entry->m_displayName.isEmpty() || base.isEmpty())
            return entry->m_displayName;
        // Base colour names come from the presets file, which may be edited
        // into a loop.
        if (!passed.insert(entry).second)
            return IString();
        // live() builds nothing, so without a library the walk stops here with an empty name.
        ZnMarloColorLibrary* library = ZnMarloColorLibrary::live();
        const ZnMarloColorEntry* next = library ? library->findEntryByName(base) : nullptr;
        if (!next)
            return entry->m_displayName;
        entry = next;
    }
}
