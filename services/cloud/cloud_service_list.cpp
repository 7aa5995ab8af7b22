/*
 * Keeps one process-wide function pointer and calls it whenever the drives are asked for.
 */
#include "services/cloud/cloud_service_list.h"

#include <atomic>

namespace {
std::atomic<ZnCloudServiceLister> installed{nullptr};
}

void setCloudServiceLister(ZnCloudServiceLister lister) { installed = lister; }

std::vector<ZnCloudService*> listCloudServices()
{
    // Loaded once, so the pointer tested is the pointer called.
    const ZnCloudServiceLister lister = installed;
    return lister ? lister() : std::vector<ZnCloudService*>();
}
