#pragma once
// ZnBrushGroup: one brush set of the library, a named and ordered list of
// presets with the flags the brush pane and palette show it by.
#include "brushes/library/brush_preset.h"

#include <vector>

class ZnBrushGroup {
public:
    static constexpr int kDefaultMaxCount = 36;

    const kyString::IString& name() const { return m_name; }
    void setName(const kyString::IString& name) { m_name = name; }
    // The name the user gave, as stored.
    const kyString::IString& displayNameField() const { return m_displayName; }
    void setDisplayName(const kyString::IString& name) { m_displayName = name; }
    // The name shown: the user's name, else "Preset <n>" for numbered
    // presets, else the localised name.
    kyString::IString displayName() const;

    int maxCount() const { return m_maxCount; }
    void setMaxCount(int count) { m_maxCount = count; }
    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed) { m_collapsed = collapsed; }
    bool acceptsDrops() const { return m_acceptsDrops; }
    void setAcceptsDrops(bool accepts) { m_acceptsDrops = accepts; }
    bool allowsDragOut() const { return m_allowsDragOut; }
    void setAllowsDragOut(bool allows) { m_allowsDragOut = allows; }
    bool locked() const { return m_locked; }
    // Locking also closes the group to drops and drags.
    void setLocked(bool locked);

    int size() const { return static_cast<int>(m_presets.size()); }
    // A new hold on the preset at a valid index.
    ZnBrushPresetRef at(int index) const { return m_presets[static_cast<size_t>(index)]; }
    ZnBrushPreset* presetAt(int index) const { return m_presets[static_cast<size_t>(index)].get(); }
    // A file may hold more presets than the maximum, so "full" includes over-full.
    bool isFull() const { return size() >= m_maxCount; }

    // Appends the preset after aligning its factory command id with the current one.
    void append(ZnBrushPreset* preset);
    void insertAt(int index, ZnBrushPreset* preset);
    bool removeAt(int index);
    int indexOfCmdId(int cmdId) const;
    bool removeCmdId(int cmdId);
    // Moves the preset at from to position to; the others keep their order.
    void movePreset(int from, int to);

    bool write(kyXML::XMLWriter& writer) const;

private:
    kyString::IString m_name;
    kyString::IString m_displayName;
    int m_maxCount = kDefaultMaxCount;
    bool m_collapsed = false;
    bool m_acceptsDrops = true;
    bool m_allowsDragOut = true;
    bool m_locked = false;
    std::vector<ZnBrushPresetRef> m_presets;
};
