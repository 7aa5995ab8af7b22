#pragma once
// The input receivers every program window gets once the shell installs
// this factory: the mouse manager, the Ink and Wintab receivers and the
// pen pointer handler.
#include "windows/window/input_handlers.h"

class ZnPenInputHandlerFactory : public ZnInputHandlerFactory {
public:
    std::unique_ptr<ZnMouseInputHandler> createMouseHandler(ZnWin32Window& window) override;
    std::unique_ptr<ZnInkInputHandler> createInkHandler(ZnWin32Window& window) override;
    std::unique_ptr<ZnWintabInputHandler> createWintabHandler(ZnWin32Window& window) override;
    std::unique_ptr<ZnPenPointerInputHandler> createPenPointerHandler(ZnWin32Window& window) override;
};
