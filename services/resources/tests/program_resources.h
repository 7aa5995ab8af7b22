#pragma once
// Test support for tests of windows and pictures: the program's own
// resources (templates, strings and the pictures linked into the test),
// with the imaging library started to decode them; both are held to the
// process end.
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

inline void useProgramResources()
{
    if (kyResourceManager::instance())
        return;
    gdiplusAcquire();
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    manager->setProgramModule(w32::GetModuleHandleW(nullptr));
}
