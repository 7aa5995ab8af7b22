#pragma once
// Where installed products are recorded: the registry store's machine hive
// of the install scope, under the keys that installers search (Uninstall
// and Installer\UserData), and the folders of that scope.
#include <optional>
#include <string>
#include <vector>

namespace msi {

struct InstallScope {
    bool system = false;
    std::string prefix;        // the program's folder
    std::string dataHome;      // applications/ and mime/ live below it
    std::string packageCache;  // kept copies of installed packages
};

// Per user, or system-wide when running as root or asked with ALLUSERS=1.
// QM_MSI_SYSTEM_ROOT puts every system folder below another root.
InstallScope installScope(bool system);
// QM_MSI_SCOPE ("user" or "system") when set, else whether this is root.
bool systemScopeByDefault();

// Points the store's machine hive at the scope's file, writable.
void useScopeStore(bool system);

extern const char16_t* const kUninstallKey;
extern const char16_t* const kUserDataKey;

// Every search opens keys read-only.
std::optional<std::u16string> readValue(const std::u16string& key, const std::u16string& name);
std::vector<std::u16string> subkeys(const std::u16string& key);
bool writeValue(const std::u16string& key, const std::u16string& name, const std::u16string& value);
void deleteKey(const std::u16string& key);

struct RegisteredProduct {
    std::u16string productCode;
    std::u16string name;
    std::u16string version;
    std::u16string upgradeCode;
    std::u16string localPackage;
    std::u16string userDataKey;
};

// The product registered in the store the scope selects; nothing when absent.
std::optional<RegisteredProduct> findProduct(const std::u16string& productCode);
std::vector<RegisteredProduct> productsOfUpgradeCode(const std::u16string& upgradeCode);

// The user key under UserData: the system account for a system install.
std::u16string userDataSubkey(bool system);

}  // namespace msi
