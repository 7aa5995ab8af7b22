// Fuzz target: opens a mutated package, reads it, unpacks it into a sandbox
// folder and removes it again; nothing may be written outside the sandbox.
#include <dirent.h>
#include <ftw.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "installer/libraries/payload/payload.h"

namespace {

std::string g_outer;  // holds only the package file and the sandbox
std::string g_sandbox;

[[noreturn]] void escaped(const char* what, const char* path)
{
    std::fprintf(stderr, "payload fuzz: %s outside the sandbox: %s\n", what, path);
    std::abort();
}

void setUpOnce()
{
    if (!g_outer.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/payload-fuzz-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        std::abort();
    g_outer = pattern;
    g_sandbox = g_outer + "/sandbox";
    std::atexit([] {
        ::nftw(
            g_outer.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    });
}

// Every file the unpacker is about to write must resolve inside the sandbox.
void checkTarget(void*, int, const char* format, va_list args)
{
    if (std::strncmp(format, "payload unpacking file:", 23) != 0)
        return;
    va_list copy;
    va_copy(copy, args);
    va_arg(copy, const char*);
    std::string target = va_arg(copy, const char*);
    va_end(copy);
    for (char& c : target)
        if (c == '\\')
            c = '/';
    const std::string folder = target.substr(0, target.rfind('/'));
    char* real = ::realpath(folder.c_str(), nullptr);
    char* sandbox = ::realpath(g_sandbox.c_str(), nullptr);
    const bool inside = real && sandbox && (std::string(real) + "/").rfind(std::string(sandbox) + "/", 0) == 0;
    std::free(real);
    std::free(sandbox);
    if (!inside || target.find("/../") != std::string::npos)
        escaped("target", target.c_str());
}

void clearSandbox()
{
    ::nftw(
        g_sandbox.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

void checkOuterFolder()
{
    DIR* dir = ::opendir(g_outer.c_str());
    if (!dir)
        std::abort();
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "sandbox" && name != "package")
            escaped("entry", entry->d_name);
    }
    ::closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUpOnce();
    const std::string package = g_outer + "/package";
    std::FILE* file = std::fopen(package.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ::mkdir(g_sandbox.c_str(), 0700);

    TPayload payload("pAyLodE");
    payload.setProgressCallback(checkTarget);
    if (payload.open(TStr(package.c_str()))) {
        payload.size("", 1024);
        payload.customData();
        for (const char* name : {"a.txt", "tool", "one.txt", "app", "deep"}) {
            payload.readFile(name);
            payload.groupFileCount(name);
        }
        payload.unpack("app", TStr(g_sandbox.c_str()));
        payload.unpack("", TStr(g_sandbox.c_str()));
        payload.removeUnpacked("", TStr(g_sandbox.c_str()));
    }
    checkOuterFolder();
    clearSandbox();
    return 0;
}
