#include "windows/window/input_handlers.h"

#include "platform/w32/w32.h"
#include "windows/window/win32_window.h"

using namespace w32;

int keyModifiers()
{
    int modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= ZnPenEvent::kShift;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= ZnPenEvent::kCtrl;
    return modifiers;
}

namespace {

// The left button as a pen of constant pressure: press, drag, release, and
// hover while no button is down. A press is held back while a tablet
// receiver serves the window (the tablet sends its own strokes).
class ButtonMouseHandler : public ZnMouseInputHandler {
public:
    explicit ButtonMouseHandler(ZnWin32Window& window) : m_window(window) {}

    void onMouseMove(LPARAM lParam, WPARAM) override
    {
        m_window.trackMouse();
        if (m_down)
            m_window.onPenDrag(sample(lParam));
        else
            m_window.onHover(sample(lParam));
    }
    void onLeftButtonDown(LPARAM lParam, WPARAM) override
    {
        if (tabletServes())
            return;
        m_down = true;
        m_window.setCapture();
        m_window.onPenDown(sample(lParam));
    }
    void onLeftButtonUp(LPARAM lParam, WPARAM) override
    {
        if (!m_down)
            return;
        m_down = false;
        m_window.releaseCapture();
        m_window.onPenUp(sample(lParam));
    }

private:
    ZnPenEvent sample(LPARAM lParam) const
    {
        return ZnPenEvent(GET_X_LPARAM(lParam), m_window.clientHeight() - GET_Y_LPARAM(lParam), 1.0f,
                          keyModifiers(), ZnPenEvent::kMouse, 1.0f);
    }
    bool tabletServes() const
    {
        return (m_window.inkHandler() && m_window.inkHandler()->isEnabled()) ||
               (m_window.wintabHandler() && m_window.wintabHandler()->isEnabled());
    }

    ZnWin32Window& m_window;
    bool m_down = false;
};

ZnInputHandlerFactory* g_installed = nullptr;

}  // namespace

std::unique_ptr<ZnMouseInputHandler> ZnInputHandlerFactory::createMouseHandler(ZnWin32Window& window)
{
    return std::make_unique<ButtonMouseHandler>(window);
}

std::unique_ptr<ZnInkInputHandler> ZnInputHandlerFactory::createInkHandler(ZnWin32Window&)
{
    return std::make_unique<ZnInkInputHandler>();
}

std::unique_ptr<ZnWintabInputHandler> ZnInputHandlerFactory::createWintabHandler(ZnWin32Window&)
{
    return std::make_unique<ZnWintabInputHandler>();
}

std::unique_ptr<ZnPenPointerInputHandler> ZnInputHandlerFactory::createPenPointerHandler(ZnWin32Window&)
{
    return std::make_unique<ZnPenPointerInputHandler>();
}

ZnInputHandlerFactory& ZnInputHandlerFactory::current()
{
    static ZnInputHandlerFactory defaults;
    return g_installed ? *g_installed : defaults;
}

void ZnInputHandlerFactory::install(ZnInputHandlerFactory* factory) { g_installed = factory; }
