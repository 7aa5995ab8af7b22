#pragma once
// A TIFF opened by UTF-8 path and closed when the holder ends. What libtiff
// says of the file, warnings and errors, goes to the log through
// TiffMessageHandler, whatever handlers the process has installed.
#include <tiffio.h>

#include <memory>
#include <string>

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle openTiff(const std::string& path, const char* mode);
