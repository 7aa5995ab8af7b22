// The stand-in's msiexec: "qmmsiexec /x {ProductCode}" takes an installed
// product away, which is what the uninstall entry of every product asks
// for. The product is looked for in the store of the install scope, as the
// library decides it (QM_MSI_SCOPE, else whether this is root). Like the
// installer, it loads the Windows Installer library from beside itself.
#include "platform/msi/msi_api.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr MSIDWORD kShownMessages = (1u << (msi::kMessageError >> 24)) | (1u << (msi::kMessageInfo >> 24));

int usage()
{
    std::fputs("usage: qmmsiexec /x {ProductCode} [/quiet] [/qn] [/norestart]\n", stderr);
    return 2;
}

int show(void*, MSIUINT type, const char16_t* message)
{
    std::string text;
    for (const char16_t* c = message; c && *c; ++c)
        text += *c < 0x80 ? static_cast<char>(*c) : '?';
    std::fprintf((type & 0xFF000000u) == msi::kMessageError ? stderr : stdout, "%s\n", text.c_str());
    return msi::kIdOk;
}

std::string besideThisProgram(const char* name)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return name;
    self[length] = '\0';
    std::string folder(self);
    return folder.substr(0, folder.rfind('/') + 1) + name;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string product;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool isSwitch = argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-');
        if (isSwitch && (argument[1] == 'x' || argument[1] == 'X')) {
            product = argument.size() > 2 ? argument.substr(2) : i + 1 < argc ? argv[++i] : "";
        } else if (!isSwitch ||
                   (strcasecmp(argument.c_str() + 1, "quiet") != 0 && strcasecmp(argument.c_str() + 1, "qn") != 0 &&
                    strcasecmp(argument.c_str() + 1, "norestart") != 0)) {
            return usage();
        }
    }
    // Product codes are plain ASCII.
    if (product.empty() || product.find_first_not_of("{}-0123456789ABCDEFabcdef") != std::string::npos)
        return usage();

    const std::string library = besideThisProgram("libqmmsi.so");
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "qmmsiexec: cannot load %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    auto setUi = reinterpret_cast<PFN_MsiSetExternalUIW>(dlsym(module, "MsiSetExternalUIW"));
    auto configure = reinterpret_cast<PFN_MsiConfigureProductW>(dlsym(module, "MsiConfigureProductW"));
    if (!setUi || !configure) {
        std::fprintf(stderr, "qmmsiexec: %s lacks the entry points it needs\n", library.c_str());
        return 1;
    }
    setUi(&show, kShownMessages, nullptr);
    const std::u16string code(product.begin(), product.end());
    const MSIUINT result = configure(code.c_str(), 0, msi::kInstallStateAbsent);
    if (result == msi::kUnknownProduct)
        std::fprintf(stderr, "qmmsiexec: %s is not installed\n", product.c_str());
    else if (result != msi::kSuccess)
        std::fprintf(stderr, "qmmsiexec: removing %s failed with error %u\n", product.c_str(), result);
    return result == msi::kSuccess ? 0 : 1;
}
