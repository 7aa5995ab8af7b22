#pragma once
// The one installed toolkit factory: it makes the native side of panels,
// timers and cursors, knows the invisible main window, and caches the
// cursors it hands out by name.

#include "foundation/core/reference_count.h"
#include "foundation/strings/istring.h"
#include "ui/entity.h"
#include "ui/geometry.h"

#include <string>
#include <unordered_map>

namespace kyUI {

class Cursor;
class FakeMainWindow;
class PanelWindow;
class Timer;
class Window;
class EditBox;
class WebBrowser;
class ToolkitPanelWindowImpl;
class ToolkitTimerImpl;
class ToolkitCursorImpl;
class ToolkitImpl;

class Factory : public Entity {
public:
    // With install set, becomes the installed factory; throws ImplError when
    // one is installed already.
    explicit Factory(bool install);
    ~Factory() override;

    static Factory* instance();

    virtual void releaseCursors();
    virtual void setMainWindow(FakeMainWindow* window);
    virtual Window* mainWindow();
    virtual Window* desktopWindow();
    virtual ToolkitPanelWindowImpl* createPanelWindowImpl(PanelWindow* window);
    virtual ToolkitTimerImpl* createTimerImpl(Timer* timer);
    virtual ToolkitCursorImpl* createCursorImpl(Cursor* cursor);
    virtual ToolkitImpl* createEditBoxImpl(EditBox* editBox);
    virtual ToolkitImpl* createWebBrowserImpl(WebBrowser* browser);

    // Null for an id without a name. The cache keeps the cursor alive.
    Cursor* standardCursor(int id);
    Cursor* fileCursor(const kyString::IString& name, const kyString::IString& path, const Point& hotSpot);
    Cursor* cachedCursor(const kyString::IString& name);

private:
    Cursor* cache(Cursor* cursor);
    std::unordered_map<std::u16string, ky::RefPtr<Cursor>> m_cursorCache;
};

}  // namespace kyUI
