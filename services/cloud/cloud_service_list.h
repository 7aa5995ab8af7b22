#pragma once
// The drives the gallery may show. The application's cloud service manager
// installs its list at start-up; until then there is none.
#include <vector>

class ZnCloudService;

using ZnCloudServiceLister = std::vector<ZnCloudService*> (*)();

void setCloudServiceLister(ZnCloudServiceLister lister);
// Empty while no lister is installed.
std::vector<ZnCloudService*> listCloudServices();
