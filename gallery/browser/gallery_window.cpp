#include "gallery/browser/gallery_window.h"

#include "panes/framework/pane_manager.h"

ZnGalleryWindow::ZnGalleryWindow() = default;
ZnGalleryWindow::~ZnGalleryWindow() = default;

ZnGalleryWindow* ZnGalleryWindow::instance()
{
    return ZnPaneMgr::instance().paneIn<ZnGalleryWindow>(ZnPaneMgr::GalleryWindowSlot);
}

void ZnGalleryWindow::setMode(int mode)
{
    m_mode = mode;
    applyMode();
}

void ZnGalleryWindow::itemChanged(const kyString::IString& name, int kind) { m_changeQueue.append(name, kind); }
