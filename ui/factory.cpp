/*
 * Holds the one installed factory in a file-level pointer and serves cursors from a cache keyed by
 * name. A cursor request looks in the cache first and makes a Cursor on a miss. The window and
 * create methods here return null; a derived factory overrides those it supports.
 */
#include "ui/factory.h"

#include "ui/cursor.h"
#include "ui/errors.h"

namespace kyUI {

namespace {
Factory* installedFactory = nullptr;
}

Factory::Factory(bool install)
{
    if (!install)
        return;
    // The first factory stays installed; it must be destroyed before another can take its place.
    if (installedFactory) {
        // The entity part is already built; its destructor balances the count.
        throw ImplError();
    }
    installedFactory = this;
}

Factory::~Factory()
{
    // A factory built without install must not clear the pointer to the installed one.
    if (installedFactory == this)
        installedFactory = nullptr;
    m_cursorCache.clear();
}

Factory* Factory::instance() { return installedFactory; }

void Factory::releaseCursors() { m_cursorCache.clear(); }
void Factory::setMainWindow(FakeMainWindow*) {}
Window* Factory::mainWindow() { return nullptr; }
Window* Factory::desktopWindow() { return nullptr; }
ToolkitPanelWindowImpl* Factory::createPanelWindowImpl(PanelWindow*) { return nullptr; }
ToolkitTimerImpl* Factory::createTimerImpl(Timer*) { return nullptr; }
ToolkitCursorImpl* Factory::createCursorImpl(Cursor*) { return nullptr; }
ToolkitImpl* Factory::createEditBoxImpl(EditBox*) { return nullptr; }
ToolkitImpl* Factory::createWebBrowserImpl(WebBrowser*) { return nullptr; }

Cursor* Factory::cache(Cursor* cursor)
{
    // Holds a reference while the map changes. A cursor already stored under this name is replaced
    // and loses the cache's reference.
    ky::RefPtr<Cursor> held(cursor);
    m_cursorCache[cursor->name().c_str()] = held;
    return cursor;
}

Cursor* Factory::standardCursor(int id)
{
    const kyString::IString& name = Cursor::standardCursorName(id);
    if (name.isEmpty())
        return nullptr;
    if (Cursor* cached = cachedCursor(name))
        return cached;
    return cache(new Cursor(id));
}

// The name alone decides a hit, so path and hotSpot of a later request under a cached name are
// ignored.
Cursor* Factory::fileCursor(const kyString::IString& name, const kyString::IString& path, const Point& hotSpot)
{
    if (Cursor* cached = cachedCursor(name))
        return cached;
    return cache(new Cursor(name, path, hotSpot));
}

Cursor* Factory::cachedCursor(const kyString::IString& name)
{
    auto found = m_cursorCache.find(name.c_str());
    return found == m_cursorCache.end() ? nullptr : found->second.get();
}

}  // namespace kyUI
