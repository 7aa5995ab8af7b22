// Fuzz target: opens a mutated package, reads it, unpacks it into a sandbox
// folder and removes it again; nothing may be written outside the sandbox.
#include <sys/stat.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmake/fuzz_sandbox.h"
#include "installer/libraries/payload/payload.h"

namespace {

// Made at the first call and kept for the whole process, so each input runs in the same sandbox
// and has to clean up after itself.
const qm_fuzz::Sandbox& scratch()
{
    static const qm_fuzz::Sandbox sandbox("payload", "package");
    return sandbox;
}

// Every file the unpacker is about to write must resolve inside the sandbox.
void checkTarget(void*, int, const char* format, va_list args)
{
    // The callback gets all progress messages as a format with its arguments. The 23 characters
    // compared pick out the one sent for a file about to be unpacked.
    if (std::strncmp(format, "payload unpacking file:", 23) != 0)
        return;
    va_list copy;
    // Works on a copy, so the caller's argument list is left where it was. The first string is
    // skipped; the second is the target path.
    va_copy(copy, args);
    va_arg(copy, const char*);
    std::string target = va_arg(copy, const char*);
    va_end(copy);
    for (char& c : target)
        if (c == '\\')
            c = '/';
    // The file may not exist yet, so its folder is resolved instead, which also follows any links
    // on the way.
    const std::string folder = target.substr(0, target.rfind('/'));
    char* real = ::realpath(folder.c_str(), nullptr);
    char* sandbox = ::realpath(scratch().sandbox().c_str(), nullptr);
    // The slash added to both sides keeps a sibling such as "/tmp/box2" from passing as inside
    // "/tmp/box". A path that does not resolve counts as outside.
    const bool inside = real && sandbox && (std::string(real) + "/").rfind(std::string(sandbox) + "/", 0) == 0;
    std::free(real);
    std::free(sandbox);
    if (!inside || target.find("/../") != std::string::npos)
        scratch().escaped("unpack target outside the sandbox", target.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm_fuzz::Sandbox& box = scratch();
    if (!box.writeInput(data, size))
        return 0;
    const std::string package = box.inputPath();
    const std::string sandbox = box.sandbox();
    ::mkdir(sandbox.c_str(), 0700);

    TPayload payload("pAyLodE");
    payload.setProgressCallback(checkTarget);
    if (payload.open(TStr(package.c_str()))) {
        payload.size("", 1024);
        payload.customData();
        for (const char* name : {"a.txt", "tool", "one.txt", "app", "deep"}) {
            payload.readFile(name);
            payload.groupFileCount(name);
        }
        payload.unpack("app", TStr(sandbox.c_str()));
        payload.unpack("", TStr(sandbox.c_str()));
        payload.removeUnpacked("", TStr(sandbox.c_str()));
    }
    // The surroundings are checked after removal as well as unpacking, and the sandbox is then
    // emptied for the next input.
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
