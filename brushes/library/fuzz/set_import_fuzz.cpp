// Fuzz target: imports a mutated brush-set archive with the temporary
// folder and the user's texture folder inside a sandbox; nothing may appear
// outside the sandbox, no link inside it, and the extraction folder must be
// gone afterwards.
#include "brushes/library/brush_application_services.h"
#include "brushes/library/brush_library.h"
#include "cmake/fuzz_sandbox.h"

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace {

const qm_fuzz::Sandbox& scratch()
{
    static const qm_fuzz::Sandbox sandbox("brushset", "set.zip");
    return sandbox;
}

kyString::IString utf8(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

struct SandboxTextures : ZnBrushTextureServices {
    kyString::IString userTextureFolder() override { return utf8(scratch().sandbox() + "/user"); }
    kyString::IString builtInTextureFolder() override { return kyString::IString(); }
};

int refuseLinks(const char* path, const struct stat* status, int, struct FTW*)
{
    if (S_ISLNK(status->st_mode))
        scratch().escaped("link created", path);
    return 0;
}

// Only the user texture folder may stay in the sandbox.
void checkSandboxFolder()
{
    DIR* dir = ::opendir(scratch().sandbox().c_str());
    if (!dir)
        std::abort();
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "user")
            scratch().escaped("left in the temporary folder", entry->d_name);
    }
    ::closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SandboxTextures textures;
    const qm_fuzz::Sandbox& box = scratch();
    if (!box.writeInput(data, size))
        return 0;
    ::mkdir(box.sandbox().c_str(), 0700);
    ::mkdir((box.sandbox() + "/user").c_str(), 0700);
    ::setenv("TMPDIR", box.sandbox().c_str(), 1);
    ZnBrushTextureServices::install(&textures);
    {
        ZnBrushLibrary library;
        library.importSet(utf8(box.inputPath()));
    }
    ZnBrushTextureServices::install(nullptr);
    box.checkOuterFolder();
    checkSandboxFolder();
    ::nftw(box.sandbox().c_str(), refuseLinks, 16, FTW_PHYS);
    box.clearSandbox();
    return 0;
}
