/*
 * Routes the main window's open and save questions to a file browser made for each question, and
 * offers the cloud services as places to browse. The browser reads the services through a port: it
 * takes a count, then asks about indices into the list fetched by that count.
 */
#include "app/program/file_browser_wiring.h"

#include "app/update/cloud_services.h"
#include "gallery/file_browser/cloud_location_port.h"
#include "gallery/file_browser/file_browser_controller.h"

#include <vector>

namespace {

// The cloud service manager's list, asked afresh for each choice.
class ZnCloudServiceLocations : public ZnCloudLocationPort {
public:
    int serviceCount() override
    {
        // The list is kept so that later index questions refer to the same services that were
        // counted.
        m_services = ZnCloudServiceManager::instance().listServices();
        return int(m_services.size());
    }
    // A service that is there counts as supported.
    bool isSupported(int index) override { return at(index) && at(index)->isAvailable(); }
    bool isDefaultLocation(int index) override { return at(index) && at(index)->isDefaultLocation(); }

private:
    ZnCloudService* at(int index) const
    {
        // Null for an index out of range, and for any index before the first count, when the list
        // is still empty; the questions above then answer false.
        return index >= 0 && size_t(index) < m_services.size() ? m_services[size_t(index)] : nullptr;
    }
    std::vector<ZnCloudService*> m_services;
};

}  // namespace

ZnFileBrowsingSketchWindowController::ZnFileBrowsingSketchWindowController(const FrameMaker& makeFrame)
    : ZnWinSketchWindowController(makeFrame)
{
    // Static, so the installed port outlives this controller and is shared by any other.
    static ZnCloudServiceLocations locations;
    ZnCloudLocationPort::install(&locations);
}

// Null when there is no window yet, which leaves the browser without an owner.
w32::HWND ZnFileBrowsingSketchWindowController::owner() const { return window() ? window()->handle() : nullptr; }

bool ZnFileBrowsingSketchWindowController::runOpenDialog(const kyString::IString& folder, kyString::IString& path,
                                                         const kyString::IString& title)
{
    // A title marks the question that keeps the plain dialog.
    if (!title.isEmpty())
        return ZnWinSketchWindowController::runOpenDialog(folder, path, title);
    ZnFileBrowserController browser(owner());
    browser.setInitialFolder(folder);
    // On cancel the caller's path is left as it was.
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
    // The flag tells the browser whether a copy is being saved; the path is written only after a
    // yes.
    if (!browser.browseForSave(asCopy))
        return false;
    path = browser.resultPath();
    return true;
}
