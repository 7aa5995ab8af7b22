#include "fileformats/tiff/tiff_file.h"

#include "fileformats/tiff/tiff_tags.h"

namespace {

// The library's own handlers, which the platform codecs may have replaced,
// are not asked: answering 1 ends the report here.
int logMessage(TIFF*, void*, const char* module, const char* format, va_list arguments)
{
    TiffMessageHandler(module, format, arguments);
    return 1;
}

struct OpenOptions {
    OpenOptions() : options(TIFFOpenOptionsAlloc())
    {
        TIFFOpenOptionsSetErrorHandlerExtR(options, logMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, logMessage, nullptr);
    }
    ~OpenOptions() { TIFFOpenOptionsFree(options); }
    OpenOptions(const OpenOptions&) = delete;
    OpenOptions& operator=(const OpenOptions&) = delete;
    TIFFOpenOptions* options;
};

}  // namespace

TiffHandle openTiff(const std::string& path, const char* mode)
{
    OpenOptions open;
    return TiffHandle(TIFFOpenExt(path.c_str(), mode, open.options));
}
