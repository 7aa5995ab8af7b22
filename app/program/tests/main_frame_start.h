// What the main-frame tests stand on: the resource manager over this
// program (its pictures linked in and decoded by the imaging library, as at
// the program's start), the paint core over the canvas's host callbacks,
// and the frame made at the given size with its canvas.
#pragma once

#include "app/program/sketch_window.h"
#include "canvas/host/paint_core_host.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

// False when the frame or its canvas could not be made.
inline bool startMainFrame(ZnSketchMainWindow& frame, int width, int height)
{
    if (!kyResourceManager::instance())
        kyResourceManager::createInstance();
    gdiplusAcquire();
    static_cast<kyWinResourceManager*>(kyResourceManager::instance())->setProgramModule(w32::GetModuleHandleW(nullptr));
    installPaintCoreHostCallbacks();
    paintcore::PaintManager::Instance().Startup();
    if (!frame.createFrame(width, height) || !frame.canvas())
        return false;
    w32test::runUntilIdle();
    return true;
}

// A point of the canvas window in screen coordinates.
inline w32::POINT canvasPointOnScreen(const ZnSketchMainWindow& frame, int x, int y)
{
    w32::POINT point{x, y};
    w32::ClientToScreen(frame.canvas()->window().handle(), &point);
    return point;
}
