// Removing installed products, for an uninstall and for a major upgrade.
#include "platform/msi/msi_remove.h"

#include "platform/msi/msi_api.h"
#include "platform/msi/msi_desktop.h"
#include "platform/msi/msi_export.h"
#include "platform/msi/msi_handles.h"
#include "platform/msi/msi_text.h"
#include "platform/msi/msi_ui.h"

#include <unistd.h>

#include <fstream>

using namespace msi;

namespace {

std::string parentOf(const std::string& path)
{
    const size_t cut = path.rfind('/');
    return cut == std::string::npos || cut == 0 ? std::string("/") : path.substr(0, cut);
}

bool isBelow(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

namespace msi {

void removeProduct(const RegisteredProduct& product, const InstallScope& scope, const std::set<std::string>& kept)
{
    const std::string code = toUtf8(product.productCode.c_str());
    const std::u16string entry = std::u16string(kUninstallKey) + u"\\" + product.productCode;
    // Folders are taken away only inside the product's own folder, never the
    // shared ones its desktop files went to.
    const std::string folder = toUtf8(readValue(entry, u"InstallLocation").value_or(u"").c_str());
    const bool folderKnown = folder.size() > 1 && folder[0] == '/';
    const std::string mimePackages = scope.dataHome + "/mime/packages";
    bool typesRemoved = false;

    const std::string manifest = scope.packageCache + "/" + code + ".files";
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || kept.count(line) || unlink(line.c_str()) != 0)
            continue;
        typesRemoved = typesRemoved || isBelow(line, mimePackages);
        for (std::string parent = parentOf(line); folderKnown && (parent == folder || isBelow(parent, folder));
             parent = parentOf(parent))
            if (rmdir(parent.c_str()) != 0)
                break;
    }
    in.close();
    if (typesRemoved)
        runTool({"update-mime-database", scope.dataHome + "/mime"});
    unlink(manifest.c_str());
    unlink((scope.packageCache + "/" + code + ".msi").c_str());
    rmdir(scope.packageCache.c_str());
    if (!product.userDataKey.empty())
        deleteKey(product.userDataKey.substr(0, product.userDataKey.rfind(u'\\')));
    deleteKey(entry);
}

}  // namespace msi

// Only taking a product away is a configuration this stand-in knows.
QM_MSI_EXPORT MSIUINT MsiConfigureProductW(const char16_t* product, int, int installState)
{
    if (!product)
        return kInvalidParameter;
    if (installState != kInstallStateAbsent) {
        setLastError(kInvalidParameter, "Only removing a product is supported");
        return kInvalidParameter;
    }
    const bool system = systemScopeByDefault();
    useScopeStore(system);
    const std::optional<RegisteredProduct> found = findProduct(product);
    if (!found) {
        setLastError(kUnknownProduct, "This product is not installed: " + toUtf8(product));
        return kUnknownProduct;
    }
    removeProduct(*found, installScope(system));
    sendMessage(kMessageInfo, "Product: " + toUtf8(found->name.c_str()) + " -- Removal completed successfully.");
    return kSuccess;
}
