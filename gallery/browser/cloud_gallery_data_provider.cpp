#include "gallery/browser/cloud_gallery_data_provider.h"

#include "fileformats/manager/gdiplus_file_io.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "services/cloud/cloud_service.h"

ZnCloudGalleryDataProvider::~ZnCloudGalleryDataProvider()
{
    // The drive must not call into a provider that is gone.
    if (m_watching)
        m_service->stopWatching();
    stopLoader();
}

void ZnCloudGalleryDataProvider::setService(ZnCloudService* service)
{
    if (!m_service)
        m_service = service;
}

bool ZnCloudGalleryDataProvider::isAvailable() { return m_service && m_service->isAvailable(); }

void ZnCloudGalleryDataProvider::refresh() { reloadFormatList(); }

void ZnCloudGalleryDataProvider::start()
{
    startLoader();
    if (m_service && !m_watching) {
        m_watching = true;
        m_service->watchChanges(&ZnGalleryDataProvider::onServiceChange, this);
    }
}

void ZnCloudGalleryDataProvider::stop()
{
    stopLoader();
    if (m_watching) {
        m_service->stopWatching();
        m_watching = false;
    }
    clearCache();
}

int ZnCloudGalleryDataProvider::checkName(const kyString::IString& name)
{
    return m_service ? m_service->checkName(name) : 1;
}

kyString::IString ZnCloudGalleryDataProvider::pathForName(const kyString::IString& name)
{
    return m_service ? m_service->pathForName(name) : kyString::IString();
}

bool ZnCloudGalleryDataProvider::deleteFile(const kyString::IString& name)
{
    if (!m_service || !m_service->deleteFile(name))
        return false;
    onServiceChange(name, ZnGalleryItemInfo::empty(), 2, this);
    return true;
}

void ZnCloudGalleryDataProvider::reloadFormatList()
{
    if (m_service)
        m_formatKeyList = m_service->listFormats(m_formatTable);
}

ilImageRef ZnCloudGalleryDataProvider::loadImage(const kyString::IString& name)
{
    kyString::IString path;
    if (m_service && m_service->thumbnailPath(name, path) && m_service->isThumbnailCurrent(name, path)) {
        ilImageRef image = ZnGalleryDataProvider::loadImage(path);
        if (image)
            return image;
    }
    return ZnGalleryDataProvider::loadImage(name);
}

void ZnCloudGalleryDataProvider::thumbnailLoaded(ilImage* image, const kyString::IString& name)
{
    if (!m_service)
        return;
    kyString::IString path;
    const bool known = m_service->thumbnailPath(name, path);
    if (known && m_service->isThumbnailCurrent(name, path))
        return;
    // Written by the codecs directly, not through the image file manager,
    // whose one-shot JPEG quality belongs to the user's next save on the
    // main thread. A thumbnail that cannot be written is not reported: the
    // next load decodes the work again.
    if (!path.empty() && kyGdiPlusFileIO::saveImage(image, kyOS::Filename(path), "PNG", nullptr, false, 0))
        m_service->thumbnailWritten(path);
}
