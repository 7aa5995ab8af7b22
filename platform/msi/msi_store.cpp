#include "platform/msi/msi_store.h"

#include "platform/msi/msi_text.h"
#include "platform/os/registry.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace msi {

const char16_t* const kUninstallKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char16_t* const kUserDataKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData";

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value == '/' ? std::string(value) : std::string();
}

std::string userDataHome()
{
    std::string data = environment("XDG_DATA_HOME");
    if (data.empty()) {
        std::string home = environment("HOME");
        data = (home.empty() ? std::string("/tmp") : home) + "/.local/share";
    }
    return data;
}

struct OpenedKey {
    w32::HKEY handle = nullptr;
    explicit OpenedKey(const std::u16string& path, w32::REGSAM access = w32::KEY_READ)
    {
        if (w32::RegOpenKeyExW(w32::HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &handle) != 0)
            handle = nullptr;
    }
    ~OpenedKey()
    {
        if (handle)
            w32::RegCloseKey(handle);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
};

}  // namespace

bool systemScopeByDefault()
{
    const char* asked = std::getenv("QM_MSI_SCOPE");
    if (asked && *asked)
        return std::strcmp(asked, "system") == 0;
    return geteuid() == 0;
}

InstallScope installScope(bool system)
{
    InstallScope scope;
    scope.system = system;
    if (system) {
        const std::string root = environment("QM_MSI_SYSTEM_ROOT");
        scope.prefix = root + "/opt/quillmarch";
        scope.dataHome = root + "/usr/local/share";
        scope.packageCache = root + "/var/lib/quillmarch/packages";
    } else {
        const std::string data = userDataHome();
        scope.prefix = data + "/Quillmarch";
        scope.dataHome = data;
        scope.packageCache = data + "/Quillmarch-packages";
    }
    return scope;
}

void useScopeStore(bool system)
{
    const std::string folder = w32::registry::storeFolder();
    w32::registry::mapMachineStore(folder + (system ? "/HKEY_LOCAL_MACHINE.reg" : "/HKEY_LOCAL_MACHINE.user.reg"),
                                   true);
}

std::optional<std::u16string> readValue(const std::u16string& key, const std::u16string& name)
{
    OpenedKey opened(key);
    if (!opened.handle)
        return std::nullopt;
    w32::DWORD type = 0;
    w32::DWORD size = 0;
    if (w32::RegQueryValueExW(opened.handle, name.c_str(), nullptr, &type, nullptr, &size) != 0 || type != w32::REG_SZ)
        return std::nullopt;
    std::u16string text(size / 2 + 1, u'\0');
    size = static_cast<w32::DWORD>(text.size() * 2);
    if (w32::RegQueryValueExW(opened.handle, name.c_str(), nullptr, &type, reinterpret_cast<w32::BYTE*>(&text[0]),
                              &size) != 0)
        return std::nullopt;
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

std::vector<std::u16string> subkeys(const std::u16string& key)
{
    std::vector<std::u16string> names;
    OpenedKey opened(key);
    if (!opened.handle)
        return names;
    for (w32::DWORD index = 0;; ++index) {
        char16_t name[256];
        w32::DWORD length = 256;
        if (w32::RegEnumKeyExW(opened.handle, index, name, &length, nullptr, nullptr, nullptr, nullptr) != 0)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

bool writeValue(const std::u16string& key, const std::u16string& name, const std::u16string& value)
{
    w32::HKEY handle = nullptr;
    if (w32::RegCreateKeyExW(w32::HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, w32::KEY_ALL_ACCESS, nullptr, &handle,
                             nullptr) != 0)
        return false;
    const bool ok =
        w32::RegSetValueExW(handle, name.c_str(), 0, w32::REG_SZ, reinterpret_cast<const w32::BYTE*>(value.c_str()),
                            static_cast<w32::DWORD>((value.size() + 1) * 2)) == 0;
    w32::RegCloseKey(handle);
    return ok;
}

void deleteKey(const std::u16string& key)
{
    for (const std::u16string& child : subkeys(key))
        deleteKey(key + u"\\" + child);
    const size_t cut = key.rfind(u'\\');
    if (cut == std::u16string::npos)
        return;
    OpenedKey parent(key.substr(0, cut), w32::KEY_ALL_ACCESS);
    if (parent.handle)
        w32::RegDeleteKeyW(parent.handle, key.substr(cut + 1).c_str());
}

std::u16string userDataSubkey(bool system)
{
    return system ? u"S-1-5-18" : toUtf16("S-1-5-21-" + std::to_string(geteuid()));
}

namespace {

RegisteredProduct productAt(const std::u16string& code)
{
    const std::u16string entry = std::u16string(kUninstallKey) + u"\\" + code;
    RegisteredProduct product;
    product.productCode = code;
    product.name = readValue(entry, u"DisplayName").value_or(u"");
    product.version = readValue(entry, u"DisplayVersion").value_or(u"");
    product.upgradeCode = readValue(entry, u"UpgradeCode").value_or(u"");
    product.userDataKey = readValue(entry, u"UserDataKey").value_or(u"");
    if (!product.userDataKey.empty())
        product.localPackage = readValue(product.userDataKey, u"LocalPackage").value_or(u"");
    return product;
}

}  // namespace

std::optional<RegisteredProduct> findProduct(const std::u16string& productCode)
{
    if (productCode.empty() || !readValue(std::u16string(kUninstallKey) + u"\\" + productCode, u"DisplayVersion"))
        return std::nullopt;
    return productAt(productCode);
}

std::vector<RegisteredProduct> productsOfUpgradeCode(const std::u16string& upgradeCode)
{
    std::vector<RegisteredProduct> found;
    if (upgradeCode.empty())
        return found;
    for (const std::u16string& code : subkeys(kUninstallKey)) {
        RegisteredProduct product = productAt(code);
        if (product.upgradeCode == upgradeCode)
            found.push_back(product);
    }
    return found;
}

}  // namespace msi
