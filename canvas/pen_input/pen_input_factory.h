#pragma once
// The input receivers every program window gets once the shell installs
// this factory: the mouse manager, the Ink and Wintab receivers and the
// pen pointer handler; and the Ink and Wintab receivers of the toolkit
// windows that ask for tablet input.
#include "ui/win32/tablet_receivers.h"
#include "windows/window/input_handlers.h"

class ZnPenInputHandlerFactory : public ZnInputHandlerFactory {
public:
    std::unique_ptr<ZnMouseInputHandler> createMouseHandler(ZnWin32Window& window) override;
    std::unique_ptr<ZnInkInputHandler> createInkHandler(ZnWin32Window& window) override;
    std::unique_ptr<ZnWintabInputHandler> createWintabHandler(ZnWin32Window& window) override;
    std::unique_ptr<ZnPenPointerInputHandler> createPenPointerHandler(ZnWin32Window& window) override;
};

class ZnPenTabletReceiverFactory : public kyUI::TabletReceiverFactory {
public:
    std::unique_ptr<kyUI::TabletInkReceiver> makeInkReceiver(ZnDeviceEventHandler& relay) override;
    std::unique_ptr<kyUI::TabletWintabReceiver> makeWintabReceiver(ZnDeviceEventHandler& relay) override;
};
