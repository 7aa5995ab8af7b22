#pragma once
// ZnMarloColorEntry: one colour slot of a Marlo colour set, a thin wrapper
// over a kyMarloPreset that holds its colour number (or custom slot name),
// colour, set, base colour, command id and enabled flag. A private entry
// owns its preset (the standard colours); a registered or looked-up entry
// uses one of the registry's (the "Custom" set).
#include "colour/marlo/marlo_preset.h"

class ZnMarloColorEntry {
public:
    enum class Mode {
        Registered,  // the registry's preset for the name, made when missing
        Private,     // a new preset of its own, with no base colour
        Lookup,      // the registry's preset for the name, or none
    };

    ZnMarloColorEntry(Mode mode, const kyString::IString& name, const kyString::IString& group,
                      const kyString::IString& baseColorName);
    ~ZnMarloColorEntry();
    ZnMarloColorEntry(const ZnMarloColorEntry&) = delete;
    ZnMarloColorEntry& operator=(const ZnMarloColorEntry&) = delete;

    kyMarloPreset* preset() const { return m_preset; }
    bool ownsPreset() const { return m_ownsPreset; }

    // Without a preset the getters answer empty texts, id -1 and transparent
    // black, and the setters do nothing.
    kyString::IString presetName() const;
    void setPresetName(const kyString::IString& name);
    kyString::IString baseColorName() const;
    void setBaseColorName(const kyString::IString& name);
    kyString::IString groupName() const;
    void setGroupName(const kyString::IString& name);
    int commandId() const;
    void setCommandId(int id);
    void setEnabled(bool enabled);
    kyColorRGBA color() const;
    void setColor(const kyColorRGBA& color);
    void setColorBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // Every preset field of the other (a private preset is made first when
    // this entry has none) and its own display name.
    void assignFrom(const ZnMarloColorEntry& other);

    // The name given to this entry (empty for stored custom colours).
    const kyString::IString& ownDisplayName() const { return m_displayName; }
    void setDisplayName(const kyString::IString& name) { m_displayName = name; }
    // The own name, or, when that is empty, the name of the entry that the
    // base colour names, followed through the live library; a chain that
    // comes back to an entry already passed ends with the empty text.
    kyString::IString displayName() const;

private:
    kyMarloPreset* m_preset = nullptr;
    bool m_ownsPreset = false;
    kyString::IString m_displayName;
};
