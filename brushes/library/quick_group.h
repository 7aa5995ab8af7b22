#pragma once
// ZnQuickGroup: the command ids of the brush pane's quick-access brushes,
// in order.
#include <cstddef>
#include <vector>

namespace kyXML {
class XMLWriter;
}

class ZnQuickGroup {
public:
    int size() const { return static_cast<int>(m_ids.size()); }
    int at(int index) const { return m_ids[static_cast<size_t>(index)]; }
    void append(int id) { m_ids.push_back(id); }
    void clear() { m_ids.clear(); }
    bool remove(int id);
    int indexOf(int id) const;
    bool contains(int id) const { return indexOf(id) >= 0; }
    // Puts newId where oldId stands; when newId was listed already the two swap places.
    bool replace(int newId, int oldId);
    bool write(kyXML::XMLWriter& writer) const;

private:
    std::vector<int> m_ids;
};
