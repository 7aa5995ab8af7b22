#pragma once
// The gallery as a browser: the gallery window runs modally and its result
// decides. OK with a path chooses it; the gallery's button for the local
// browser answers kBrowseUseSystem with the path it held (the caller then
// asks the system browser, proposing that name). The start folder and the
// copy flag mean nothing to the gallery.
#include "gallery/file_browser/file_browser_controller_impl.h"

class ZnGalleryFileBrowserControllerImpl : public ZnFileBrowserControllerImpl {
public:
    ZnGalleryFileBrowserControllerImpl() = default;

    // Without an installed gallery both answer kBrowseUseSystem.
    ZnBrowseResult browseForOpen() override;
    ZnBrowseResult browseForSave(bool saveACopy, ZnSaveOptionController* options) override;

private:
    ZnBrowseResult takeResult(int modalResult, const kyString::IString& selected);
};
