#pragma once
// The system open and save dialogs as a browser. Their filters come from
// the image file manager's format table; a save proposes the name without
// its extension, the extension as the dialog's default, and asks the
// chosen format's options (the JPEG quality) before the path is accepted.
#include "gallery/file_browser/file_browser_controller_impl.h"
#include "platform/w32/core/types.h"

#include <functional>

// One question to a file dialog, as the browser puts it.
struct ZnFileDialogRequest {
    bool open = true;
    kyString::IString filter;
    int filterIndex = 0;
    kyString::IString folder;  // empty: the dialog's own default
    kyString::IString name;
    kyString::IString defaultExtension;
    kyString::IString title;  // empty: the system's title
};

class ZnWinSystemFileBrowserControllerImpl : public ZnSystemFileBrowserControllerImpl {
public:
    // The dialogs are owned by that window.
    explicit ZnWinSystemFileBrowserControllerImpl(w32::HWND owner) : m_owner(owner) {}

    ZnBrowseResult browseForOpen() override;
    ZnBrowseResult browseForSave(bool saveACopy, ZnSaveOptionController* options) override;

    // "Image Files|*.a;*.b|" with every readable extension, each readable
    // format's own entries, then "All Files (*.*)|*.*||"; translated.
    static kyString::IString openFilter();
    // Each writable format's entries, then the closing "|"; translated.
    static kyString::IString saveFilter();

    // True with the path when the user confirmed. Tests answer the dialogs
    // here; null restores the system dialog.
    using DialogRunner = std::function<bool(const ZnFileDialogRequest&, kyString::IString& path)>;
    static void setDialogRunner(DialogRunner runner);

private:
    bool runDialog(const ZnFileDialogRequest& request, kyString::IString& path);

    w32::HWND m_owner;
};
