#pragma once
// A TIFF opened by UTF-8 path and closed when the holder ends.
#include <tiffio.h>

#include <memory>
#include <string>

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

inline TiffHandle openTiff(const std::string& path, const char* mode)
{
    return TiffHandle(TIFFOpen(path.c_str(), mode));
}
