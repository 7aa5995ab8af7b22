#pragma once
// ZnToolLayout: which buttons the tool palette and the tool pane show, in
// which order, with which pictures, tooltip, marking-menu command and
// behaviour. Both interfaces read the same rows by position (to lay the
// buttons out) and by button id (to react to presses and tool changes).
// Built on first use, unchanged afterwards. Main thread only.

#include "foundation/strings/istring.h"

#include <map>
#include <memory>
#include <vector>

// Behaviour bits of a button.
enum ZnToolButtonFlags {
    kHasDisabledImage = 1,  // can be disabled; pressed looks like "over"
    kMomentary = 2,         // never stays down
    kStaysDown = 4,         // pressing it while down leaves it down
    kRunsCommand = 8,       // pressing it only performs its command
    kStrokeShape = 16,      // free, steady stroke, line, rectangle, polyline, oval
    kExclusiveTool = 32,    // replaces the brush
    kGuide = 64,            // a drawing guide that works with the brush
};

// One row: a button, or a separator (id -2, command -1, nothing else).
struct ZnToolEntry {
    int id = -2;
    int command = -1;
    kyString::IString toolTip;
    kyString::IString imageBase;
    int flags = 0;
};

class ZnToolLayout {
public:
    static constexpr int kSeparator = -2;

    static ZnToolLayout& instance();

    // Positions in on-screen order, separators included; positions passed
    // in are not checked (0 to count() - 1).
    int count() const { return static_cast<int>(m_entries.size()); }
    int idAt(int position) const;
    kyString::IString toolTipAt(int position) const;
    void imageNames(int position, kyString::IString& normal, kyString::IString& over, kyString::IString& pressed,
                    kyString::IString& disabled) const;

    // By button id; an id without a row answers -1, 0, empty names and an
    // empty tooltip.
    int commandFor(int id) const;
    int flagsFor(int id) const;
    void imageNamesFor(int id, kyString::IString& normal, kyString::IString& over, kyString::IString& pressed,
                       kyString::IString& disabled) const;
    kyString::IString toolTipFor(int id) const;

    // The picture names of a button: normal, "_over" and "_press" beside the
    // base name; a button that can be disabled is pressed with its "over"
    // picture and has a "_disabled" one; a momentary one is pressed with its
    // normal picture. An empty base gives four empty names.
    static void makeImageNames(int id, int flags, const kyString::IString& base, kyString::IString& normal,
                               kyString::IString& over, kyString::IString& pressed, kyString::IString& disabled);

private:
    ZnToolLayout();
    void defineAll();
    void define(int id, int command, const char16_t* imageBase, const char16_t* toolTip, int flags);
    std::vector<int> buildOrder() const;
    const ZnToolEntry* find(int id) const;

    // The rows are shared by the on-screen order and the lookup by id.
    std::vector<std::shared_ptr<const ZnToolEntry>> m_entries;
    std::map<int, std::shared_ptr<const ZnToolEntry>> m_byId;
};
