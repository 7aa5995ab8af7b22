/*
 * Runs the open and save dialogs through one of two browsers, the system's or the gallery's. The
 * kind is chosen on first use from the installed cloud services, and each browser is created when
 * it is first needed and then kept. run() hands the request to the current browser and, if the
 * gallery asks for it, repeats the request with the system browser.
 */
#include "gallery/file_browser/file_browser_controller.h"

#include "dialogs/small/save_options_dialog.h"
#include "foundation/files/filename.h"
#include "gallery/file_browser/cloud_location_port.h"
#include "gallery/file_browser/gallery_file_browser_controller_impl.h"
#include "gallery/file_browser/win_system_file_browser_controller_impl.h"
#include "services/preferences/user_preference.h"

ZnFileBrowserController::ZnFileBrowserController(w32::HWND owner)
    : m_owner(owner),
      m_saveOptions(newSaveOptionController(owner, kyUserPreferenceInt::registerOrGet(u"Save for iOS Resolution", 4)))
{}

ZnFileBrowserController::~ZnFileBrowserController() = default;

void ZnFileBrowserController::setSaveOptions(std::unique_ptr<ZnSaveOptionController> options)
{
    m_saveOptions = std::move(options);
}

kyString::IString ZnFileBrowserController::resultPath()
{
    ZnFileBrowserControllerImpl* current = currentBrowser();
    return current ? current->resultPath() : kyString::IString();
}

ZnFileBrowserControllerImpl* ZnFileBrowserController::browser(int kind)
{
    if (kind == kSystemBrowser) {
        if (!m_systemBrowser)
            m_systemBrowser = std::make_unique<ZnWinSystemFileBrowserControllerImpl>(m_owner);
        return m_systemBrowser.get();
    }
    if (kind == kGalleryBrowser) {
        if (!m_galleryBrowser)
            m_galleryBrowser = std::make_unique<ZnGalleryFileBrowserControllerImpl>();
        return m_galleryBrowser.get();
    }
    return nullptr;
}

ZnFileBrowserControllerImpl* ZnFileBrowserController::currentBrowser()
{
    // -1 stands for no choice yet; once made, the choice is kept for later calls.
    if (m_browserKind == -1)
        m_browserKind = chooseBrowserKind();
    return browser(m_browserKind);
}

int ZnFileBrowserController::chooseBrowserKind()
{
    // Without a port, or with one that names no supported default location, the system browser is
    // used.
    ZnCloudLocationPort* services = ZnCloudLocationPort::installed();
    if (!services)
        return kSystemBrowser;
    const int count = services->serviceCount();
    for (int i = 0; i < count; ++i)
        if (services->isSupported(i) && services->isDefaultLocation(i))
            return kGalleryBrowser;
    return kSystemBrowser;
}

bool ZnFileBrowserController::run(bool open, bool saveACopy)
{
    for (;;) {
        ZnFileBrowserControllerImpl* current = currentBrowser();
        // Set on every round, so the system browser gets the same folder after a switch.
        current->setInitialFolder(m_initialFolder);
        ZnBrowseResult result;
        if (open) {
            result = current->browseForOpen();
        } else {
            current->setFileName(m_fileName);
            result = current->browseForSave(saveACopy, m_saveOptions.get());
        }
        if (result != kBrowseUseSystem)
            return result == kBrowseChosen;
        // Only the gallery asks for the local browser; the system browser
        // never does, so this ends after one more round.
        if (m_browserKind == kSystemBrowser)
            return false;
        // Carries the name from the gallery over to setFileName() in the next round. It is read
        // through the browser that just ran, before the kind changes.
        if (!open && !current->resultPath().isEmpty())
            m_fileName = kyOS::Filename(current->resultPath()).fileName();
        m_browserKind = kSystemBrowser;
    }
}
