/*
 * Keeps an ordered list of command ids, edits it by id and writes it out as XML.
 */
#include "brushes/library/quick_group.h"

#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"

using kyString::IString;

bool ZnQuickGroup::remove(int id)
{
    const int at = indexOf(id);
    if (at < 0)
        return false;
    m_ids.erase(m_ids.begin() + at);
    return true;
}

int ZnQuickGroup::indexOf(int id) const
{
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id)
            return static_cast<int>(i);
    return -1;
}

bool ZnQuickGroup::replace(int newId, int oldId)
{
    // Both positions are looked up before anything is written; afterwards the search for newId
    // could find the slot just filled. With {1, 2, 3}, replace(3, 1) gives {3, 2, 1}, while
    // replace(9, 1) gives {9, 2, 3}.
    const int oldAt = indexOf(oldId);
    if (oldAt < 0)
        return false;
    const int newAt = indexOf(newId);
    m_ids[static_cast<size_t>(oldAt)] = newId;
    if (newAt >= 0)
        m_ids[static_cast<size_t>(newAt)] = oldId;
    return true;
}

bool ZnQuickGroup::write(kyXML::XMLWriter& writer) const
{
    bool ok = writer.startElement(IString(u"quickGroup"));
    for (int id : m_ids) {
        // The writer call stands before "&& ok", so after a failure the remaining elements are
        // still opened and closed in pairs.
        ok = writer.startElement(IString(u"cmdId")) && ok;
        ok = writer.writeAttribute(IString(u"value"), kyXML::uintToString(static_cast<unsigned>(id))) && ok;
        ok = writer.endElement() && ok;
    }
    return writer.endElement() && ok;
}
