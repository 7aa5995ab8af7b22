// Fuzz target: the first 1800 bytes are a request record (header, command
// and format as mutated), the rest the image and pixel file it names. The
// three paths are pointed into a sandbox, which also serves as the temporary
// folder, so whatever the request does stays inside it.
#include "bridge/bridge_handlers.h"
#include "cmake/fuzz_sandbox.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const qm_fuzz::Sandbox& scratch()
{
    static const qm_fuzz::Sandbox sandbox("bridge", "request");
    return sandbox;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm_fuzz::Sandbox& box = scratch();
    ::mkdir(box.sandbox().c_str(), 0700);
    ::setenv("TMPDIR", box.sandbox().c_str(), 1);

    BridgeRecord request;
    std::memcpy(&request, data, size < sizeof request ? size : sizeof request);
    const std::size_t rest = size > sizeof request ? size - sizeof request : 0;
    const std::string image = box.sandbox() + "/image", pixels = box.sandbox() + "/pixels";
    writeFile(image, data + size - rest, rest);
    writeFile(pixels, data + size - rest, rest);
    request.setResponsePath(bridgeUtf16(box.sandbox() + "/response"));
    request.setPixelPath(bridgeUtf16(pixels));
    request.setImagePath(bridgeUtf16(size % 2 ? image : box.sandbox() + "/written"));
    // A short record stays short, so that reading it fails as it must.
    writeFile(box.inputPath(), reinterpret_cast<const std::uint8_t*>(&request),
              size < sizeof request ? size : sizeof request);

    std::string program = "QuillmarchBridge", fileSwitch = "/file", requestPath = box.inputPath();
    char* argv[] = {&program[0], &fileSwitch[0], &requestPath[0], nullptr};
    BridgeMain(3, argv);

    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
