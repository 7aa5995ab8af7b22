#include "platform/msi/msi_api.h"
#include "platform/msi/msi_export.h"

using namespace msi;

QM_MSI_EXPORT MSIUINT MsiInstallProductW(const char16_t*, const char16_t*) { return kInstallFailure; }
