// Fuzz target: extracts a mutated archive into a sandbox folder, entirely
// and by one item name; nothing may appear outside the sandbox and no link
// may be created inside it.
#include "fileformats/zip/zip_file.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string g_outer;  // holds only the archive and the sandbox
std::string g_sandbox;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void setUpOnce()
{
    if (!g_outer.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zip-fuzz-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        std::abort();
    g_outer = pattern;
    g_sandbox = g_outer + "/sandbox";
    std::atexit([] { ::nftw(g_outer.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
}

[[noreturn]] void escaped(const char* what, const char* path)
{
    std::fprintf(stderr, "zip fuzz: %s: %s\n", what, path);
    std::abort();
}

void checkOuterFolder()
{
    DIR* dir = ::opendir(g_outer.c_str());
    if (!dir)
        std::abort();
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "sandbox" && name != "archive.zip")
            escaped("written outside the sandbox", entry->d_name);
    }
    ::closedir(dir);
}

int refuseLinks(const char* path, const struct stat* status, int, struct FTW*)
{
    if (S_ISLNK(status->st_mode))
        escaped("link created", path);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUpOnce();
    const std::string archivePath = g_outer + "/archive.zip";
    std::FILE* file = std::fopen(archivePath.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const kyString::IString sandbox(g_sandbox.c_str(), kyString::UTF8Encoding);
    std::unique_ptr<kyZIPFile> zip(kyZIPFile::create(kyString::IString(archivePath.c_str(), kyString::UTF8Encoding)));
    zip->extractAll(sandbox);
    zip->extractItem(u"RECORDING.XML", sandbox);
    zip->extractItem(u"../x", sandbox);

    checkOuterFolder();
    ::nftw(g_sandbox.c_str(), refuseLinks, 16, FTW_PHYS);
    ::nftw(g_sandbox.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
