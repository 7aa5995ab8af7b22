#pragma once
// ZnBrushPreset: one brush of the library with the parameters in use and
// the parameters it is reset to, shared by the library's groups and maps
// through an intrusive reference count. ZnBrushPresetRef is the holder that
// every container uses, so that a count always equals its holders.
#include "brushes/brush_preset_parameters.h"

#include <cstdint>
#include <map>
#include <utility>

namespace kyXML {
class XMLWriter;
}

class ZnBrushPreset {
public:
    ZnBrushPreset() = default;
    ZnBrushPreset(const ZnBrushPreset&) = delete;
    ZnBrushPreset& operator=(const ZnBrushPreset&) = delete;

    void ref() { ++m_refCount; }
    // Frees the preset when the last holder lets go.
    void unref();
    int refCount() const { return m_refCount; }

    // A new, unheld preset with copies of both records and both names.
    ZnBrushPreset* clone() const;

    kyBrushPresetParameters& current() { return m_current; }
    const kyBrushPresetParameters& current() const { return m_current; }
    kyBrushPresetParameters& factory() { return m_factory; }
    const kyBrushPresetParameters& factory() const { return m_factory; }
    void setParameters(const kyBrushPresetParameters& parameters);

    kyString::IString name() const { return m_name; }
    void setName(const kyString::IString& name) { m_name = name; }
    const kyString::IString& iconName() const { return m_iconName; }
    void setIconName(const kyString::IString& name) { m_iconName = name; }
    void setPersonalizedName(const kyString::IString& name) { m_current.personalizedName = name; }

    int cmdId() const { return m_current.cmdId; }
    kyString::IString mediaTypeKey() const { return m_current.mediaTypeKey(); }

    // The name shown for the preset: the user's name, else the localised
    // preset name, else the localised kind of brush.
    kyString::IString displayName() const;
    // The normal, hover and pressed image names of the preset's icon;
    // outputs stay unchanged when no source applies.
    void loadIcon(kyString::IString& normal, kyString::IString& hover, kyString::IString& pressed) const;

    bool writeParameters(kyXML::XMLWriter& writer, const kyBrushPresetParameters& parameters) const;
    // The "brush" element with the current record and a "default" element
    // holding the factory record.
    bool write(kyXML::XMLWriter& writer) const;

private:
    ~ZnBrushPreset() = default;

    kyBrushPresetParameters m_current;
    kyBrushPresetParameters m_factory;
    kyString::IString m_iconName;
    kyString::IString m_name;
    int m_refCount = 0;
};

// One counted hold on a preset (or none).
class ZnBrushPresetRef {
public:
    ZnBrushPresetRef() = default;
    // Takes a new hold on preset.
    explicit ZnBrushPresetRef(ZnBrushPreset* preset) : m_preset(preset) { hold(); }
    ZnBrushPresetRef(const ZnBrushPresetRef& other) : m_preset(other.m_preset) { hold(); }
    ZnBrushPresetRef(ZnBrushPresetRef&& other) noexcept : m_preset(other.m_preset) { other.m_preset = nullptr; }
    ~ZnBrushPresetRef() { release(); }
    ZnBrushPresetRef& operator=(ZnBrushPresetRef other) noexcept
    {
        std::swap(m_preset, other.m_preset);
        return *this;
    }

    ZnBrushPreset* get() const { return m_preset; }
    ZnBrushPreset* operator->() const { return m_preset; }
    ZnBrushPreset& operator*() const { return *m_preset; }
    explicit operator bool() const { return m_preset != nullptr; }
    void reset() { *this = ZnBrushPresetRef(); }

private:
    void hold()
    {
        if (m_preset)
            m_preset->ref();
    }
    void release()
    {
        if (m_preset)
            m_preset->unref();
    }

    ZnBrushPreset* m_preset = nullptr;
};

// Drops the handle's reference, if it holds one, and leaves it null.
inline void releaseBrushPresetData(ZnBrushPresetRef& handle) { handle.reset(); }

// Presets filed by brush command id (or media type), in unsigned order of
// the ids: an id with the top bit set sorts after every smaller one. Each
// value holds one reference.
using ZnBrushPresetMap = std::map<std::uint32_t, ZnBrushPresetRef>;

// A "brush" element: name, the current record and a "default" element
// holding the factory record.
bool writeBrushElement(kyXML::XMLWriter& writer, const kyString::IString& name, const kyBrushPresetParameters& current,
                       const kyBrushPresetParameters& factory);

// A preset made here, held once by the result.
inline ZnBrushPresetRef makeBrushPreset() { return ZnBrushPresetRef(new ZnBrushPreset()); }
