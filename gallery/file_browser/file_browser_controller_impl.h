#pragma once
// The browsers a ZnFileBrowserController chooses between: each asks the
// user for one path to open or to save to, and keeps the path chosen.
#include "foundation/strings/istring.h"

class ZnSaveOptionController;

enum ZnBrowseResult {
    kBrowseChosen = 0,     // a path was chosen and accepted
    kBrowseCancelled = 1,  // the user gave up
    kBrowseUseSystem = 2,  // the user asked for the local browser instead
};

class ZnFileBrowserControllerImpl {
public:
    virtual ~ZnFileBrowserControllerImpl() = default;
    ZnFileBrowserControllerImpl(const ZnFileBrowserControllerImpl&) = delete;
    ZnFileBrowserControllerImpl& operator=(const ZnFileBrowserControllerImpl&) = delete;

    // Ignored unless the browser has a notion of a start folder.
    virtual void setInitialFolder(const kyString::IString&) {}
    // The name proposed when saving.
    virtual void setFileName(const kyString::IString& name) { m_fileName = name; }
    virtual ZnBrowseResult browseForOpen() = 0;
    // The options are asked for the chosen format before the path is
    // accepted; null asks nothing.
    virtual ZnBrowseResult browseForSave(bool saveACopy, ZnSaveOptionController* options) = 0;
    virtual kyString::IString resultPath() const { return m_resultPath; }

protected:
    ZnFileBrowserControllerImpl() = default;

    kyString::IString m_resultPath;
    kyString::IString m_fileName;
};

// The operating system's own browsers: they start in a folder.
class ZnSystemFileBrowserControllerImpl : public ZnFileBrowserControllerImpl {
public:
    void setInitialFolder(const kyString::IString& folder) override { m_initialFolder = folder; }

protected:
    ZnSystemFileBrowserControllerImpl() = default;

    kyString::IString m_initialFolder;
};
