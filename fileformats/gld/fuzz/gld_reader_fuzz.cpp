// Fuzz target: the input is written as a GLD file once as it is (the inflate
// path) and once deflated (so that the header and records are read from the
// mutated bytes), and read as a document, a size and a flat image.
#include "fileformats/gld/data_stream.h"
#include "fileformats/gld/gld_format.h"
#include "foundation/containers/container_allocation.h"
#include "foundation/core/error.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void writeFile(const std::string& path, const void* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

void readAll(const std::string& path)
{
    readGldDocument(path, true);
    readGldDocument(path, false);
    readGldFlatImage(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string path;
    if (path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/gld-fuzz-" + std::to_string(::getpid()) + ".gld";
        std::atexit([] { std::remove(path.c_str()); });
        // Enough for every path; a bomb must stop early.
        kyDataStream::setUncompressLimit(std::size_t(32) << 20);
    }
    writeFile(path, data, size);
    readAll(path);

    void* copy = kyContainer::allocate(size ? size : 1);
    if (!copy)
        return 0;
    if (size)
        std::memcpy(copy, data, size);
    kyDataStream stream(copy, size);
    try {
        stream.compress();
    } catch (const kyUtil::Error&) {
        return 0;
    }
    writeFile(path, stream.data(), stream.size());
    readAll(path);
    return 0;
}
