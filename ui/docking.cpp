/*
 * Keeps docking relations between windows and turns them into frame positions. A relation is
 * measured between matching reference corners of leader and follower, chosen by the dock edge:
 * storeOffset() records the gap and placeFollower() reapplies it after the leader has moved.
 * WindowDockStyle holds the places a window would accept, while WindowDockTargets holds actual
 * relations and signals when they are set, changed or removed. Main and desktop window variants
 * look the window up through the factory at each call.
 */
#include "ui/docking.h"

#include "ui/factory.h"

#include <algorithm>

namespace kyUI {

namespace {

// The corner of a frame that a dock edge keeps in place (y up).
Point referenceCorner(const Rectangle& frame, int edge)
{
    // The value is compared as a whole, not bit by bit. DockTop, DockLeft, DockTopLeft and any
    // combination of edges use the top left corner.
    switch (edge) {
    case DockBottom:
    case DockBottomLeft:
        return Point(frame.x(), frame.y());
    case DockRight:
    case DockTopRight:
        return Point(frame.right(), frame.top());
    case DockBottomRight:
        return Point(frame.right(), frame.y());
    default:
        return Point(frame.x(), frame.top());
    }
}

// The origin of a frame of the given size whose reference corner is corner.
Point originFromCorner(const Point& corner, const Size& size, int edge)
{
    // Undoes referenceCorner() for the same edge, so the cases of both switches must stay paired.
    // For DockRight, corner (100, 80) and size 30 by 20 give origin (70, 60).
    switch (edge) {
    case DockBottom:
    case DockBottomLeft:
        return corner;
    case DockRight:
    case DockTopRight:
        return Point(corner.x - size.x, corner.y - size.y);
    case DockBottomRight:
        return Point(corner.x - size.x, corner.y);
    default:
        return Point(corner.x, corner.y - size.y);
    }
}

// Null while there is no factory, which callers then pass on as the window.
Window* mainWindow() { return Factory::instance() ? Factory::instance()->mainWindow() : nullptr; }
Window* desktopWindow() { return Factory::instance() ? Factory::instance()->desktopWindow() : nullptr; }

}  // namespace

DockAttribute::DockAttribute(Window* target, int mode, int edges)
    : m_target(target), m_mode(mode), m_edges(edges), m_targetKind(targetKindOf(target))
{}

int DockAttribute::targetKindOf(Window* window)
{
    // Without a factory mainWindow() is null too; the first test keeps a null window from counting
    // as the main one.
    if (window && window == mainWindow())
        return 0;
    if (window == desktopWindow())
        return 1;
    return 2;
}

void DockAttribute::set(Window* target, int mode, int edges)
{
    m_target = target;
    m_mode = mode;
    m_edges = edges;
}

// The follower's size is kept and only its origin changes. With DockRight, a leader whose top
// right corner is (100, 80), offsets (5, 0) and a 30 by 20 follower, the corner moves to (105, 80)
// and the origin becomes (75, 60).
Rectangle DockAttribute::placeFollower(const Rectangle& leader, const Rectangle& follower) const
{
    const Point corner = referenceCorner(leader, m_edges);
    const Point origin = originFromCorner(Point(corner.x + m_offsetX, corner.y + m_offsetY), follower.size(), m_edges);
    return Rectangle(origin, follower.size());
}

// Calling placeFollower() afterwards with the same frames gives the follower's present place.
// Leader corner (100, 80) and follower corner (105, 80) store (5, 0).
void DockAttribute::storeOffset(const Rectangle& leader, const Rectangle& follower)
{
    const Point from = referenceCorner(leader, m_edges);
    const Point to = referenceCorner(follower, m_edges);
    m_offsetX = to.x - from.x;
    m_offsetY = to.y - from.y;
}

void WindowDockStyle::setTarget(Window* window, int mode, int edges)
{
    // A second call for the same window replaces its attribute with a fresh one, whose offsets are
    // zero.
    m_attributes[window] = new DockAttribute(window, mode, edges);
}

void WindowDockStyle::setMainTarget(int mode, int edges) { setTarget(mainWindow(), mode, edges); }
void WindowDockStyle::setDesktopTarget(int mode, int edges) { setTarget(desktopWindow(), mode, edges); }
bool WindowDockStyle::hasMainTarget() const { return hasTarget(mainWindow()); }
bool WindowDockStyle::hasDesktopTarget() const { return hasTarget(desktopWindow()); }

int WindowDockStyle::mode(Window* window) const
{
    auto found = m_attributes.find(window);
    return found == m_attributes.end() ? -1 : found->second->mode();
}

int WindowDockStyle::edges(Window* window) const
{
    auto found = m_attributes.find(window);
    return found == m_attributes.end() ? -1 : found->second->edges();
}

bool WindowDockStyle::modeMatches(Window* window, int wanted) const
{
    const int own = mode(window);
    // Mode 2 in the style accepts whatever mode is wanted; other modes must be equal.
    return own == 2 || own == wanted;
}

bool WindowDockStyle::edgeMatches(Window* window, int wanted) const
{
    const int own = edges(window);
    // One shared bit is enough: a style with DockTop and DockRight, 9, matches a wanted DockRight,
    // 8.
    return own == wanted || (own & wanted) != 0;
}

WindowDockTargets::~WindowDockTargets() { changedSignal.disconnectAll(); }

DockAttribute* WindowDockTargets::set(Window* window, int mode, int edge)
{
    // For a new window this lookup already inserts an empty entry, which is filled below.
    ky::RefPtr<DockAttribute>& record = m_records[window];
    // Repeating an identical relation emits no signal.
    if (record && record->target() == window && record->mode() == mode && record->edges() == edge)
        return record.get();
    if (!record)
        record = new DockAttribute(window, mode, edge);
    // An existing record is changed in place, so its stored offsets and the pointers handed out
    // earlier survive.
    record->set(window, mode, edge);
    DockAttribute* result = record.get();
    changedSignal.emit<DockAttribute*, bool>(result, true);
    return result;
}

DockAttribute* WindowDockTargets::setMain(int mode, int edge) { return set(mainWindow(), mode, edge); }
DockAttribute* WindowDockTargets::setDesktop(int mode, int edge) { return set(desktopWindow(), mode, edge); }

int WindowDockTargets::remove(Window* window)
{
    auto found = m_records.find(window);
    if (found == m_records.end())
        return 0;
    // Holds the record through the signal, even if a listener removes the same window. Listeners
    // run before the erase and can still find it with get().
    ky::RefPtr<DockAttribute> record = found->second;
    changedSignal.emit<DockAttribute*, bool>(record.get(), false);
    // Erasing by key instead of the iterator allows for listeners that changed the map; the result
    // is 0 if one already removed the entry.
    return static_cast<int>(m_records.erase(window));
}

int WindowDockTargets::removeMain() { return remove(mainWindow()); }
int WindowDockTargets::removeDesktop() { return remove(desktopWindow()); }

void WindowDockTargets::setAll(const std::vector<Window*>& windows, const std::vector<int>& modes,
                               const std::vector<int>& edges)
{
    // Modes and edges need at least as many elements as windows, since they are indexed unchecked.
    for (size_t i = 0; i < windows.size(); ++i)
        set(windows[i], modes[i], edges[i]);
    // Collected first because remove() erases from the map being walked.
    std::vector<Window*> stale;
    for (const auto& entry : m_records)
        if (std::find(windows.begin(), windows.end(), entry.first) == windows.end())
            stale.push_back(entry.first);
    for (Window* window : stale)
        remove(window);
}

DockAttribute* WindowDockTargets::get(Window* window) const
{
    auto found = m_records.find(window);
    return found == m_records.end() ? nullptr : found->second.get();
}

int WindowDockTargets::list(std::vector<Window*>& windows, std::vector<DockAttribute*>& records) const
{
    // Appends without clearing the vectors, so both must start empty for the returned count to
    // match their sizes.
    for (const auto& entry : m_records) {
        windows.push_back(entry.first);
        records.push_back(entry.second.get());
    }
    return count();
}

}  // namespace kyUI
