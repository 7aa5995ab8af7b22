// Fuzz target: a mutated image file as the image file manager meets it. The
// first byte chooses the file's extension (the manager names the format by
// it, and the platform codecs then go by the content); the rest is the
// file. The manager reads its size, information and flat image; the IFF
// reader and the TIFF size reader read it at file level too. The codec
// bridge program is never started: its path names nothing.
#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/document/image_file_info.h"
#include "fileformats/iff/iff_file_io.h"
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/tiff/layered_tiff_reader.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kExtensions[] = {".png", ".jpg", ".gif",  ".bmp",  ".tif", ".iff", ".psd", ".gld",
                                   ".qmp", ".wac", ".TIFF", ".jpeg", "",     ".txt", ".Iff", ".PNG"};

std::string folder()
{
    static const std::string made = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/image-files-fuzz-XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            std::abort();
        return pattern;
    }();
    static const bool removed = std::atexit([] { ::rmdir(made.c_str()); }) == 0;
    (void)removed;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The program starts the imaging library once before it reads any
    // picture; without it every picture it decodes is refused.
    static const bool started = gdiplusAcquire();
    if (!started)
        std::abort();
    bridgeClientSettings().program = "/nonexistent/QuillmarchBridge";
    const std::string path = folder() + "/image" + kExtensions[data[0] % 16];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    const kyOS::Filename name(kyString::IString(path.c_str(), kyString::UTF8Encoding));

    kyWinImageFileManager& manager = kyImageFileManager::get();
    const std::string type = manager.getFileType(name);
    int width = 0, height = 0;
    manager.readImageSize2(name, width, height);
    manager.readImageSize(name, type, 30000, 1);
    kyImageFileInfo info;
    manager.readDocumentInfo(name, &info);
    std::string formatName;
    kyImageFileInfo flatInfo;
    manager.readFlatImage(name, formatName, &flatInfo);

    kyIffFileIO iff;
    iff.readSize(name, width, height);
    kyIffFileIO::readImage(name);
    readTiffImageSize(path, width, height);
    std::remove(path.c_str());
    return 0;
}
