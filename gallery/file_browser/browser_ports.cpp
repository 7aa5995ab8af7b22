/*
 * Keeps the application's gallery window provider and cloud location port in atomics, and answers
 * null while none is set.
 */
#include "gallery/file_browser/cloud_location_port.h"
#include "gallery/file_browser/gallery_window_port.h"

#include <atomic>

namespace {

std::atomic<ZnGalleryWindowPort::Provider> galleryProvider{nullptr};
std::atomic<ZnCloudLocationPort*> cloudLocations{nullptr};

}  // namespace

void ZnGalleryWindowPort::setProvider(Provider provider) { galleryProvider = provider; }

ZnGalleryWindowPort* ZnGalleryWindowPort::window()
{
    // One read serves both the check and the call, so a concurrent setProvider() cannot slip null
    // in between.
    Provider provider = galleryProvider;
    return provider ? provider() : nullptr;
}

void ZnCloudLocationPort::install(ZnCloudLocationPort* port) { cloudLocations = port; }

ZnCloudLocationPort* ZnCloudLocationPort::installed() { return cloudLocations; }
