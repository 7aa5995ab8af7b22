#include "app/program/file_browser_wiring.h"

#include "app/update/cloud_services.h"
#include "gallery/browser/gallery_window_controller.h"
#include "gallery/file_browser/cloud_location_port.h"
#include "services/cloud/cloud_service_list.h"
#include "gallery/file_browser/file_browser_controller.h"

#include <vector>

namespace {

// The cloud service manager's list, asked afresh for each choice.
class ZnCloudServiceLocations : public ZnCloudLocationPort {
public:
    int serviceCount() override
    {
        m_services = ZnCloudServiceManager::instance().listServices();
        return int(m_services.size());
    }
    bool isSupported(int index) override { return at(index) && at(index)->isSupported(); }
    bool isDefaultLocation(int index) override { return at(index) && at(index)->isDefaultLocation(); }

private:
    ZnCloudService* at(int index) const
    {
        return index >= 0 && size_t(index) < m_services.size() ? m_services[size_t(index)] : nullptr;
    }
    std::vector<ZnCloudService*> m_services;
};

}  // namespace

ZnFileBrowsingSketchWindowController::ZnFileBrowsingSketchWindowController(const FrameMaker& makeFrame)
    : ZnWinSketchWindowController(makeFrame)
{
    static ZnCloudServiceLocations locations;
    ZnCloudLocationPort::install(&locations);
    // The gallery shows the manager's drives and is what the browsers run
    // when one is chosen.
    setCloudServiceLister([] { return ZnCloudServiceManager::instance().listServices(); });
    ZnGalleryWindowController::installAsGalleryWindowPort();
    ZnGalleryWindowController::setDeviceResolutionPrompt(&ZnGalleryWindowController::askDeviceResolutionSave);
}

w32::HWND ZnFileBrowsingSketchWindowController::owner() const { return window() ? window()->handle() : nullptr; }

bool ZnFileBrowsingSketchWindowController::runOpenDialog(const kyString::IString& folder, kyString::IString& path,
                                                         const kyString::IString& title)
{
    if (!title.isEmpty())
        return ZnWinSketchWindowController::runOpenDialog(folder, path, title);
    ZnFileBrowserController browser(owner());
    browser.setInitialFolder(folder);
    if (!browser.browseForOpen())
        return false;
    path = browser.resultPath();
    return true;
}

bool ZnFileBrowsingSketchWindowController::runSaveDialog(const kyString::IString& folder, const kyString::IString& name,
                                                         kyString::IString& path, bool asCopy)
{
    ZnFileBrowserController browser(owner());
    browser.setInitialFolder(folder);
    browser.setFileName(name);
    if (!browser.browseForSave(asCopy))
        return false;
    path = browser.resultPath();
    return true;
}
