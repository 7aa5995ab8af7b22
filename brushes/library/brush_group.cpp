/*
 * Works on one ordered vector of preset holds. Lookup by command id yields an index, and removal
 * by id passes through the bounds check of removal by index. Inserting, removing and moving shift
 * positions, so an index found earlier may then name another preset.
 */
#include "brushes/library/brush_group.h"

#include "brushes/library/localized_text.h"
#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"

#include <algorithm>

using kyString::IString;

IString ZnBrushGroup::displayName() const
{
    if (!m_displayName.isEmpty())
        return m_displayName;
    // The number starts 7 characters after the match: "Preset 12" gives 12, which goes into the
    // localised pattern. If no number parses, the result is -1 and the whole name is localised
    // instead.
    const unsigned at = m_name.find(u"Preset ");
    if (at != IString::npos && m_name.length() >= 8) {
        const int number = kyXML::parseInt(m_name.substring(at + 7), -1);
        if (number != -1) {
            IString shown;
            shown.format(localizedText(IString(u"Preset %d")), number);
            return shown;
        }
    }
    return localizedText(m_name);
}

void ZnBrushGroup::setLocked(bool locked)
{
    // Unlocking touches neither flag, so the group stays closed to drops and drags until their
    // setters reopen it.
    m_locked = locked;
    if (locked) {
        m_acceptsDrops = false;
        m_allowsDragOut = false;
    }
}

void ZnBrushGroup::append(ZnBrushPreset* preset)
{
    if (!preset)
        return;
    preset->factory().cmdId = preset->current().cmdId;
    m_presets.emplace_back(preset);
}

void ZnBrushGroup::insertAt(int index, ZnBrushPreset* preset)
{
    // The index must lie in 0 to size(); size() itself adds at the end.
    m_presets.insert(m_presets.begin() + index, ZnBrushPresetRef(preset));
}

bool ZnBrushGroup::removeAt(int index)
{
    if (index < 0 || index >= size())
        return false;
    m_presets.erase(m_presets.begin() + index);
    return true;
}

int ZnBrushGroup::indexOfCmdId(int cmdId) const
{
    for (int i = 0; i < size(); ++i)
        if (m_presets[static_cast<size_t>(i)]->cmdId() == cmdId)
            return i;
    return -1;
}

// An unknown id gives -1, which removeAt turns down with false.
bool ZnBrushGroup::removeCmdId(int cmdId) { return removeAt(indexOfCmdId(cmdId)); }

void ZnBrushGroup::movePreset(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= size() || to >= size())
        return;
    // With A B C D E, moving 1 to 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
    auto first = m_presets.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

bool ZnBrushGroup::write(kyXML::XMLWriter& writer) const
{
    bool ok = writer.startElement(IString(u"group"));
    // The call stands before && ok so that it runs even after an earlier failure; ok only
    // remembers that one occurred.
    ok = writer.writeAttribute(IString(u"name"), m_name) && ok;
    ok = writer.writeAttribute(IString(u"displayName"), m_displayName) && ok;
    ok = writer.writeAttribute(IString(u"collapsed"), kyXML::boolToString(m_collapsed)) && ok;
    ok = writer.writeAttribute(IString(u"maxCount"), kyXML::intToString(m_maxCount)) && ok;
    for (const ZnBrushPresetRef& preset : m_presets)
        ok = preset->write(writer) && ok;
    return writer.endElement() && ok;
}
