#pragma once
// ZnFileBrowserController: asks the user for the path of one open or one
// save. The gallery browses when a supported cloud service is the default
// file location, the system dialogs otherwise; when the gallery asks for the
// local browser the system dialog follows at once, with the same start
// folder and, for a save, the name the gallery held. One controller serves
// one request, on the caller's stack, on the main thread.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

#include <memory>

class ZnFileBrowserControllerImpl;
class ZnSaveOptionController;

class ZnFileBrowserController {
public:
    static constexpr int kSystemBrowser = 0;
    static constexpr int kGalleryBrowser = 1;

    // The dialogs and the save options are owned by that window.
    explicit ZnFileBrowserController(w32::HWND owner = nullptr);
    ~ZnFileBrowserController();
    ZnFileBrowserController(const ZnFileBrowserController&) = delete;
    ZnFileBrowserController& operator=(const ZnFileBrowserController&) = delete;

    // Empty means the browser's own default.
    void setInitialFolder(const kyString::IString& folder) { m_initialFolder = folder; }
    // The name proposed when saving.
    void setFileName(const kyString::IString& name) { m_fileName = name; }
    // True when a path was chosen.
    bool browseForOpen() { return run(true, false); }
    bool browseForSave(bool saveACopy) { return run(false, saveACopy); }
    kyString::IString resultPath();

    // Made on first request; null for an unknown kind.
    ZnFileBrowserControllerImpl* browser(int kind);
    ZnFileBrowserControllerImpl* currentBrowser();
    // The gallery when some supported cloud service is the default file
    // location, else the system browser.
    static int chooseBrowserKind();

    // Tests give the browser their own options.
    void setSaveOptions(std::unique_ptr<ZnSaveOptionController> options);

private:
    bool run(bool open, bool saveACopy);

    w32::HWND m_owner;
    std::unique_ptr<ZnFileBrowserControllerImpl> m_systemBrowser;
    std::unique_ptr<ZnFileBrowserControllerImpl> m_galleryBrowser;
    int m_browserKind = -1;
    std::unique_ptr<ZnSaveOptionController> m_saveOptions;
    kyString::IString m_initialFolder;
    kyString::IString m_fileName;
};
