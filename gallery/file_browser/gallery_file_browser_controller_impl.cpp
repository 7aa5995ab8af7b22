/*
 * Runs the gallery window modally and translates its modal result and selected path into a
 * ZnBrowseResult, keeping the path for resultPath.
 */
#include "gallery/file_browser/gallery_file_browser_controller_impl.h"

#include "gallery/file_browser/gallery_window_port.h"

ZnBrowseResult ZnGalleryFileBrowserControllerImpl::takeResult(int modalResult, const kyString::IString& selected)
{
    if (modalResult == ZnGalleryWindowPort::kResultOk) {
        // OK with an empty path overwrites any earlier result and still counts as a cancel.
        m_resultPath = selected;
        return selected.isEmpty() ? kBrowseCancelled : kBrowseChosen;
    }
    if (modalResult == ZnGalleryWindowPort::kResultUseLocal) {
        m_resultPath = selected;
        return kBrowseUseSystem;
    }
    return kBrowseCancelled;
}

ZnBrowseResult ZnGalleryFileBrowserControllerImpl::browseForOpen()
{
    ZnGalleryWindowPort* gallery = ZnGalleryWindowPort::window();
    if (!gallery)
        return kBrowseUseSystem;
    // The result goes through a local because selectedPath belongs to the run just ended, and two
    // arguments of one call have no fixed evaluation order.
    const int result = gallery->runOpen();
    return takeResult(result, gallery->selectedPath());
}

ZnBrowseResult ZnGalleryFileBrowserControllerImpl::browseForSave(bool, ZnSaveOptionController* options)
{
    ZnGalleryWindowPort* gallery = ZnGalleryWindowPort::window();
    if (!gallery)
        return kBrowseUseSystem;
    const int result = gallery->runSave(m_fileName, options);
    return takeResult(result, gallery->selectedPath());
}
