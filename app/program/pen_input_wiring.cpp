#include "app/program/pen_input_wiring.h"

#include "app/application/application.h"
#include "app/application/touch_device_list.h"
#include "app/startup/pointer_api.h"
#include "canvas/pen_input/pen_input_factory.h"
#include "canvas/pen_input/pen_input_services.h"
#include "canvas/touch/gesture_notification_center.h"
#include "canvas/touch/gesture_tracker.h"
#include "canvas/touch/wacom_touch_device.h"
#include "canvas/touch/windows_touch_device.h"

#include <new>

namespace {

ZnPenInputHandlerFactory g_factory;
ZnPenTabletReceiverFactory g_toolkitFactory;
w32::HWND g_mainWindow = nullptr;

float pressureMultiplier() { return ZnApplication::instance()->penPressureMultiplier(); }
void* mainWindow() { return g_mainWindow; }
ZnTouchDevice* makeWindowsTouchDevice() { return new (std::nothrow) ZnWinWindowsTouchDevice; }

}  // namespace

void installPenInput()
{
    ZnPenInputServices services;
    services.pressureMultiplier = pressureMultiplier;
    services.getPointerType = pointerGetType;
    services.getPointerPenInfo = pointerGetPenInfo;
    services.getPointerTouchInfo = pointerGetTouchInfo;
    services.getPointerFramePenInfoHistory = pointerGetFramePenInfoHistory;
    services.skipPointerFrameMessages = pointerSkipFrameMessages;
    services.dpiScaleX = dpiScaleX;
    services.dpiScaleY = dpiScaleY;
    installPenInputServices(services);
    ZnInputHandlerFactory::install(&g_factory);
    kyUI::TabletReceiverFactory::install(&g_toolkitFactory);
    ZnGestureSuspension::install(&ZnTouchDeviceList::gestureTracker());
    ZnWinGestureNotificationCenter::setMainWindowQuery(mainWindow);
    // The pointer touch device first; the tablet maker's library (absent
    // here) only when that does not start.
    ZnTouchDeviceList::instance().setDeviceMakers({makeWindowsTouchDevice, makeWinWacomTouchDevice});
}

void setGestureMainWindow(w32::HWND window) { g_mainWindow = window; }

void uninstallPenInput()
{
    g_mainWindow = nullptr;
    ZnGestureSuspension::install(nullptr);
    ZnInputHandlerFactory::install(nullptr);
    kyUI::TabletReceiverFactory::install(nullptr);
    installPenInputServices(ZnPenInputServices());
}
