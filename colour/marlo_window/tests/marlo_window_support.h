#pragma once
// The library window's tests: the program's resources (built-in colours,
// pictures, the dialog's template), a host that records what the window
// asks of the program, and a controller without a window that counts its
// redraws.
#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo_window/marlo_library_controller.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void useProgramResources()
{
    if (kyResourceManager::instance())
        return;
    // Pictures decode through the imaging library; held to the process end.
    gdiplusAcquire();
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    manager->setProgramModule(w32::GetModuleHandleW(nullptr));
}

class RecordingHost : public ZnMarloLibraryHost {
public:
    void submitColorChange(const kyColorRGBA& color, const void* owner) override
    {
        colors.push_back(color);
        owners.push_back(owner);
    }
    void selectToolForCurrentBrush() override { ++toolChoices; }
    void toggleLibraryWindow() override { ++toggles; }

    std::vector<kyColorRGBA> colors;
    std::vector<const void*> owners;
    int toolChoices = 0;
    int toggles = 0;
};

class RecordingController : public ZnMarloLibraryController {
public:
    void addToolTip(int, int, int, int, const kyString::IString& text) override { tips.push_back(text); }
    void clearToolTips() override { tips.clear(); }
    void destroyWindow() override {}
    bool isVisible() override { return false; }
    void fitWindow() override {}
    void refresh(bool rebuild) override { (rebuild ? rebuilds : repaints) += 1; }
    void toolTipOrigin(int& x, int& y) override { x = y = 3; }

    std::vector<kyString::IString> tips;
    int rebuilds = 0;
    int repaints = 0;
};

// The built-in library, with the program's resources, before any controller.
inline ZnMarloColorLibrary& programLibrary()
{
    useProgramResources();
    return *ZnMarloColorLibrary::instance();
}

inline int standardId(int set, int index, const char16_t* category = u"Illustration")
{
    return programLibrary().findSet(category)->childAt(set)->entryAt(index)->commandId();
}

inline std::string utf8Of(const kyString::IString& text)
{
    return text.isEmpty() ? std::string() : std::string(text.asUTF8());
}
