// Fuzz target: extracts a mutated archive into a sandbox folder, entirely
// and by one item name; nothing may appear outside the sandbox and no link
// may be created inside it.
#include "cmake/fuzz_sandbox.h"
#include "fileformats/zip/zip_file.h"

#include <ftw.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

const qm_fuzz::Sandbox& scratch()
{
    static const qm_fuzz::Sandbox sandbox("zip", "archive.zip");
    return sandbox;
}

int refuseLinks(const char* path, const struct stat* status, int, struct FTW*)
{
    if (S_ISLNK(status->st_mode))
        scratch().escaped("link created", path);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm_fuzz::Sandbox& box = scratch();
    if (!box.writeInput(data, size))
        return 0;

    const kyString::IString sandbox(box.sandbox().c_str(), kyString::UTF8Encoding);
    std::unique_ptr<kyZIPFile> zip(
        kyZIPFile::create(kyString::IString(box.inputPath().c_str(), kyString::UTF8Encoding)));
    zip->extractAll(sandbox);
    zip->extractItem(u"RECORDING.XML", sandbox);
    zip->extractItem(u"../x", sandbox);

    box.checkOuterFolder();
    ::nftw(box.sandbox().c_str(), refuseLinks, 16, FTW_PHYS);
    box.clearSandbox();
    return 0;
}
