// The headless back end's input goes in through the same calls a native back
// end makes, so it lives with them rather than with the rest of the back end.
#include "platform/w32/core/headless_backend.h"

#include "platform/w32/input/input.h"

namespace w32 {

void HeadlessBackend::injectMouseMove(POINT screen) { injectMouseInput(InjectedMouse::Move, 0, screen, 0); }
void HeadlessBackend::injectMouseButton(int button, bool down, POINT screen)
{
    injectMouseInput(down ? InjectedMouse::Down : InjectedMouse::Up, button, screen, 0);
}
void HeadlessBackend::injectMouseWheel(int delta, POINT screen)
{
    injectMouseInput(InjectedMouse::Wheel, 0, screen, delta);
}
void HeadlessBackend::injectKey(int virtualKey, bool down, const char16_t* text)
{
    injectKeyInput(virtualKey, down, text);
}

}  // namespace w32
