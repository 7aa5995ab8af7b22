#pragma once
// kyMarloPreset: the stored form of one Marlo library colour (name, colour,
// set, the standard colour it was copied from, command id, enabled), and
// the process-wide registry of the presets the user made. Registered presets
// are what the presets file keeps between runs; standard library colours
// carry private presets that are never registered. Main thread only.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "services/preferences/persistent_data.h"

#include <cstdint>

class kyMarloPreset : public kyPersistentData {
public:
    // Colour (0, 0, 0, 0), no base colour, enabled; the command id is set by
    // whoever makes the preset.
    explicit kyMarloPreset(const kyString::IString& name, const kyString::IString& group = kyString::IString());

    const kyString::IString& name() const { return kyPersistentData::name; }
    void setName(const kyString::IString& name) { kyPersistentData::name = name; }
    const kyColorRGBA& color() const { return m_color; }
    void setColor(const kyColorRGBA& color) { m_color = color; }
    const kyString::IString& group() const { return m_group; }
    void setGroup(const kyString::IString& group) { m_group = group; }
    const kyString::IString& baseColorName() const { return m_baseColorName; }
    void setBaseColorName(const kyString::IString& name) { m_baseColorName = name; }
    int commandId() const { return m_commandId; }
    void setCommandId(int id) { m_commandId = id; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Each channel truncate(c * 255 + 0.5), its low eight bits.
    void colorBytes(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) const;
    // Each channel / 255, snapped.
    void setColorBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // Colour, group and enabled flag.
    void copyData(const kyMarloPreset& other);
    // copyData, then command id, name and base colour name.
    void assign(const kyMarloPreset& other);

    // The registry: created on first use, destroyed at exit with its presets.
    static kyPersistentDataMap& registry();
    // Only entries that are presets count; others are passed over.
    static bool holdsPreset(const kyString::IString& name, const kyPersistentDataMap& map = registry());
    static kyMarloPreset* lookup(const kyString::IString& name, const kyPersistentDataMap& map = registry());
    // The preset under the name, made from (name, group) when there is none;
    // then its group, name and base colour name take the arguments.
    static kyMarloPreset* registerOrGet(const kyString::IString& name, const kyString::IString& group,
                                        const kyString::IString& baseColorName);
    static kyMarloPreset* registerOrGetIn(kyPersistentDataMap& map, const kyString::IString& name,
                                          const kyString::IString& group, const kyString::IString& baseColorName);

private:
    kyColorRGBA m_color;
    kyString::IString m_group;
    kyString::IString m_baseColorName;
    int m_commandId = 0;
    bool m_enabled = true;
};

// A colour made from four 8-bit channels: each / 255, snapped.
kyColorRGBA colorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
