#pragma once
// ZnCloudGalleryDataProvider: a gallery data provider bound to one cloud
// drive, which supplies the works, their change notices, name checks,
// deletion and ready-made thumbnail files.
#include "gallery/browser/gallery_data_provider.h"

class ZnCloudService;

class ZnCloudGalleryDataProvider : public ZnGalleryDataProvider {
public:
    ZnCloudGalleryDataProvider() = default;
    ~ZnCloudGalleryDataProvider() override;

    // Not owned; set once.
    void setService(ZnCloudService* service);
    ZnCloudService* service() const { return m_service; }

    bool isAvailable() override;
    void refresh() override;
    // Starts the loader, then the drive's change notices.
    void start() override;
    // Stops the loader and the notices, then empties the cache.
    void stop() override;
    int checkName(const kyString::IString& name) override;
    kyString::IString pathForName(const kyString::IString& name) override;
    // On success the work leaves the cache and observers hear kind 2.
    bool deleteFile(const kyString::IString& name) override;
    void reloadFormatList() override;
    // The drive's thumbnail file when it is current, else the work itself.
    ilImageRef loadImage(const kyString::IString& name) override;
    // Writes the drive's thumbnail file when it has no current one.
    void thumbnailLoaded(ilImage* image, const kyString::IString& name) override;

private:
    ZnCloudService* m_service = nullptr;
    bool m_watching = false;
};
