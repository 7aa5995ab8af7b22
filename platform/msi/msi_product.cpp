// Settings of the user interface, and questions about installed products,
// answered from the store where installations record them.
#include "platform/msi/msi_export.h"
#include "platform/msi/msi_functions.h"
#include "platform/msi/msi_handles.h"
#include "platform/msi/msi_store.h"
#include "platform/msi/msi_text.h"
#include "platform/msi/msi_ui.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace msi;

namespace {

struct UiState {
    std::mutex lock;
    int level = kUiLevelDefault;
    INSTALLUI_HANDLERW handler = nullptr;
    MSIDWORD filter = 0;
    void* context = nullptr;
};

UiState& ui()
{
    static UiState state;
    return state;
}

}  // namespace

namespace msi {

int sendMessage(MSIUINT kind, const std::string& text)
{
    INSTALLUI_HANDLERW handler;
    void* context;
    MSIDWORD filter;
    {
        std::lock_guard<std::mutex> guard(ui().lock);
        handler = ui().handler;
        context = ui().context;
        filter = ui().filter;
    }
    // The filter has one bit per kind, the kind being the top byte.
    const MSIDWORD bit = 1u << (kind >> 24);
    if (!handler || !(filter & bit))
        return kIdOk;
    const std::u16string wide = toUtf16(text);
    return handler(context, kind, wide.c_str());
}

}  // namespace msi

QM_MSI_EXPORT int MsiSetInternalUI(int level, void** window)
{
    (void)window;
    std::lock_guard<std::mutex> guard(ui().lock);
    const int previous = ui().level;
    if (level != kUiLevelNoChange)
        ui().level = level;
    return previous;
}

QM_MSI_EXPORT INSTALLUI_HANDLERW MsiSetExternalUIW(INSTALLUI_HANDLERW handler, MSIDWORD filter, void* context)
{
    std::lock_guard<std::mutex> guard(ui().lock);
    INSTALLUI_HANDLERW previous = ui().handler;
    ui().handler = filter ? handler : nullptr;
    ui().filter = filter;
    ui().context = context;
    return previous;
}

QM_MSI_EXPORT int MsiQueryProductStateW(const char16_t* product)
{
    if (!product)
        return kInstallStateUnknown;
    useScopeStore(systemScopeByDefault());
    return findProduct(product) ? kInstallStateDefault : kInstallStateUnknown;
}

QM_MSI_EXPORT MSIUINT MsiOpenProductW(const char16_t* product, MSIHANDLE* handle)
{
    if (!product || !handle)
        return kInvalidParameter;
    useScopeStore(systemScopeByDefault());
    if (!findProduct(product))
        return kUnknownProduct;
    auto object = std::make_unique<ProductObject>();
    object->productCode = toUtf8(product);
    *handle = addHandle(std::move(object));
    return kSuccess;
}

QM_MSI_EXPORT MSIUINT MsiGetProductPropertyW(MSIHANDLE handle, const char16_t* property, char16_t* buffer,
                                             MSIDWORD* size)
{
    auto* product = handleObject<ProductObject>(handle);
    if (!product)
        return kInvalidHandle;
    if (!property)
        return kInvalidParameter;
    const std::u16string key = std::u16string(kUninstallKey) + u"\\" + toUtf16(product->productCode);
    const std::u16string name = property;
    std::optional<std::u16string> value;
    if (name == u"ProductVersion")
        value = readValue(key, u"DisplayVersion");
    else if (name == u"ProductName")
        value = readValue(key, u"DisplayName");
    else if (name == u"ProductCode")
        value = toUtf16(product->productCode);
    else
        value = readValue(key, name);
    if (!value)
        return kUnknownProperty;
    return copyOut(toUtf8(value->c_str()), buffer, size);
}

QM_MSI_EXPORT MSIUINT MsiApplyPatchW(const char16_t* patch, const char16_t*, int, const char16_t*)
{
    // Patches are not applied here. Without the product they target the
    // answer says so; with it, the patch counts as one this system cannot use.
    if (!patch)
        return kInvalidParameter;
    useScopeStore(systemScopeByDefault());
    MSIHANDLE database = 0;
    if (MsiOpenDatabaseW(patch, nullptr, &database) != kSuccess)
        return kPatchPackageInvalid;
    MSIHANDLE summary = 0;
    std::string targets;
    if (MsiGetSummaryInformationW(database, nullptr, 0, &summary) == kSuccess) {
        char16_t text[1024];
        MSIDWORD size = 1024;
        MSIUINT type = 0;
        // The template of a patch lists the product codes it applies to.
        if (MsiSummaryInfoGetPropertyW(summary, 7, &type, nullptr, nullptr, text, &size) == kSuccess &&
            type == kVtLpstr)
            targets = toUtf8(text);
        closeHandle(summary);
    }
    closeHandle(database);
    size_t start = 0;
    while (start <= targets.size()) {
        const size_t end = std::min(targets.find(';', start), targets.size());
        if (findProduct(toUtf16(targets.substr(start, end - start))))
            return kPatchPackageInvalid;
        start = end + 1;
    }
    return kPatchTargetNotFound;
}

QM_MSI_EXPORT const char* QmMsiFileVersion() { return QM_MSI_FILE_VERSION; }
