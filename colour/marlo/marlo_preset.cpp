/*
 * Converts preset colours to and from bytes, copies presets, and finds or creates them in a map of
 * persistent data. The registry functions work on one process-wide map unless the caller passes
 * another.
 */
#include "colour/marlo/marlo_preset.h"

using kyString::IString;

kyColorRGBA colorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Byte 128 becomes about 0.502, and the way back gives 128.5, truncated to 128.
    const float k = 1.0f / 255.0f;
    return kyColorRGBA(r * k, g * k, b * k, a * k);
}

kyMarloPreset::kyMarloPreset(const IString& name, const IString& group)
    : kyPersistentData(name), m_color(0, 0, 0, 0), m_group(group)
{}

void kyMarloPreset::colorBytes(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) const
{
    uint32_t packed = 0;
    m_color.toPackedRGBA(&packed);
    // Red is in the lowest byte and each cast drops the higher bits: 0x04030201 gives r 1, g 2, b
    // 3, a 4.
    r = uint8_t(packed);
    g = uint8_t(packed >> 8);
    b = uint8_t(packed >> 16);
    a = uint8_t(packed >> 24);
}

void kyMarloPreset::setColorBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_color = colorFromBytes(r, g, b, a); }

void kyMarloPreset::copyData(const kyMarloPreset& other)
{
    m_color = other.m_color;
    m_group = other.m_group;
    m_enabled = other.m_enabled;
}

void kyMarloPreset::assign(const kyMarloPreset& other)
{
    copyData(other);
    m_commandId = other.m_commandId;
    // Changes only the name field; the key under which a map holds this preset stays as it was.
    setName(other.name());
    m_baseColorName = other.m_baseColorName;
}

kyPersistentDataMap& kyMarloPreset::registry()
{
    static kyPersistentDataMap map;
    return map;
}

bool kyMarloPreset::holdsPreset(const IString& name, const kyPersistentDataMap& map)
{
    return lookup(name, map) != nullptr;
}

kyMarloPreset* kyMarloPreset::lookup(const IString& name, const kyPersistentDataMap& map)
{
    // An entry of another type gives null, just like a missing one.
    return dynamic_cast<kyMarloPreset*>(map.find(name));
}

kyMarloPreset* kyMarloPreset::registerOrGet(const IString& name, const IString& group, const IString& baseColorName)
{
    return registerOrGetIn(registry(), name, group, baseColorName);
}

kyMarloPreset* kyMarloPreset::registerOrGetIn(kyPersistentDataMap& map, const IString& name, const IString& group,
                                              const IString& baseColorName)
{
    kyMarloPreset* preset = lookup(name, map);
    if (!preset) {
        preset = new kyMarloPreset(name, group);
        map.store(name, preset);
    }
    // A preset that was already there keeps its colour, command id and enabled flag. A new one has
    // command id 0 until the caller sets it.
    preset->setGroup(group);
    preset->setName(name);
    preset->setBaseColorName(baseColorName);
    return preset;
}
