// Mutated files go through every path of the layered TIFF reader: the
// document information, the layered and single-image reads, the proxy
// image, and (on the raw bytes) the metadata texts and the text-object
// block.
#include "fileformats/document/image_file_info.h"
#include "fileformats/tiff/layered_tiff_reader.h"
#include "fileformats/tiff/metadata_texts.h"
#include "fileformats/tiff/text_object_block.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string scratchFile(const std::uint8_t* data, std::size_t size)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tifffuzz.XXXXXX";
    const int fd = ::mkstemp(&path[0]);
    if (fd < 0)
        return std::string();
    const bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        return std::string();
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CompositeMetadata composite;
    parseCompositeMetadata(text.c_str(), 2, composite);
    LayerMetadata layer;
    parseLayerMetadata(text.c_str(), layer);
    parseAdditionalData(text.c_str());
    ParsedTextObject parsed;
    parseTextObjectBlock(data, size, 0, 0, parsed);

    const std::string path = scratchFile(data, size);
    if (path.empty())
        return 0;
    kyImageFileInfo info;
    readLayeredTiffInfo(path, &info);
    readLayeredTiff(path, true, &info, nullptr);
    readLayeredTiff(path, false, nullptr, nullptr);
    readLayeredTiffProxy(path, 0);
    ::unlink(path.c_str());
    return 0;
}
