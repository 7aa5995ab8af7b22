#include "canvas/pen_input/pen_input_factory.h"

#include "canvas/pen_input/ink_receiver.h"
#include "canvas/pen_input/mouse_manager.h"
#include "canvas/pen_input/pen_pointer_handler.h"
#include "canvas/pen_input/wintab_receiver.h"

std::unique_ptr<ZnMouseInputHandler> ZnPenInputHandlerFactory::createMouseHandler(ZnWin32Window& window)
{
    return std::make_unique<ZnMouseMgr>(window);
}

std::unique_ptr<ZnInkInputHandler> ZnPenInputHandlerFactory::createInkHandler(ZnWin32Window& window)
{
    return std::make_unique<ZnInkReceiver>(window);
}

std::unique_ptr<ZnWintabInputHandler> ZnPenInputHandlerFactory::createWintabHandler(ZnWin32Window& window)
{
    return std::make_unique<ZnWintabReceiver>(window);
}

std::unique_ptr<ZnPenPointerInputHandler> ZnPenInputHandlerFactory::createPenPointerHandler(ZnWin32Window& window)
{
    return std::make_unique<ZnPenPointerHandler>(window);
}

std::unique_ptr<kyUI::TabletInkReceiver> ZnPenTabletReceiverFactory::makeInkReceiver(ZnDeviceEventHandler& relay)
{
    return std::make_unique<ZnInkReceiver>(relay);
}

std::unique_ptr<kyUI::TabletWintabReceiver> ZnPenTabletReceiverFactory::makeWintabReceiver(ZnDeviceEventHandler& relay)
{
    return std::make_unique<ZnWintabReceiver>(relay);
}
