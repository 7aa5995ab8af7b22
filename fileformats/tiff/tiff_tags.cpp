/*
 * Teaches libtiff the four private tags and sends its messages to the log. installTiffSetup
 * registers the callbacks once per process; libtiff then calls registerTags for the files it
 * opens.
 */
#include "fileformats/tiff/tiff_tags.h"

#include "foundation/log/log_channels.h"

#include <cstdio>
#include <mutex>

namespace {

char kLayerMetadataName[] = "OrbelLayerMetadata";
char kXmlMetadataName[] = "OrbelXMLMetadata";
char kBinaryMetadataName[] = "OrbelBINARYMetadata";
char kAdditionalDataName[] = "OrbelLayerAdditionaldata";

// The ASCII tags are passed as plain terminated strings. The binary tag has its pass-count flag
// set, so getting or setting it takes a 32-bit count before the data, which may contain zero
// bytes.
const TIFFFieldInfo kPrivateFields[] = {
    {kTagLayerMetadata, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, kLayerMetadataName},
    {kTagXmlMetadata, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, kXmlMetadataName},
    {kTagBinaryMetadata, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_BYTE, FIELD_CUSTOM, 1, 1, kBinaryMetadataName},
    {kTagLayerAdditionalData, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, kAdditionalDataName},
};

}  // namespace

void registerTags(TIFF* tiff)
{
    TIFFMergeFieldInfo(tiff, kPrivateFields, sizeof kPrivateFields / sizeof kPrivateFields[0]);
}

void TiffMessageHandler(const char* module, const char* format, va_list arguments)
{
    char text[512];
    // Longer messages are cut to 511 characters and stay terminated.
    std::vsnprintf(text, sizeof text, format, arguments);
    kyLog::printf("Paint", "Tiff Library Message - Module: %s: %s", module ? module : "", text);
}

void installTiffSetup()
{
    static std::once_flag once;
    // Threads arriving during the first call wait until all three are installed.
    std::call_once(once, [] {
        TIFFSetTagExtender(registerTags);
        TIFFSetWarningHandler(TiffMessageHandler);
        TIFFSetErrorHandler(TiffMessageHandler);
    });
}
