#pragma once
// The palette's tests: the program's resources (the button pictures, the
// background and the dialog's template) on the headless window layer.
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

inline void useProgramResources()
{
    if (kyResourceManager::instance())
        return;
    // Pictures decode through the imaging library; held to the process end.
    gdiplusAcquire();
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    manager->setProgramModule(w32::GetModuleHandleW(nullptr));
}
