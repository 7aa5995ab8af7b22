/*
 * Turns one request record into a response record: GDI+ decodes and encodes the pictures, and a
 * raw pixel file carries the rows between the client and this program. BridgeMain reads the
 * request, picks a handler by command name and writes the response last, so nothing is answered
 * before the handler is done. Handlers report failure only by returning false; the message, the
 * GDI+ release and the exit code are left to refuse. A pixel file made for an opened picture
 * belongs to whoever reads the response, so a failure after its creation has to unlink it.
 */
#include "bridge/bridge_handlers.h"

#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge/bridge_pixel_file.h"
#include "fileformats/bridge/find_gdiplus_encoder.h"
#include "fileformats/bridge_images/gdiplus_codec_names.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/files/temp_files.h"
#include "platform/gdiplus/gdiplus.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The single-precision centimetre factor the save path has always used.
constexpr double kCentimetresPerInch = double(2.54f);

// An empty field is refused like an unreadable one, so no file call gets an empty name. On failure
// path keeps its old value.
bool pathField(const char16_t (&field)[BridgeRecord::kPathUnits], std::string& path)
{
    std::u16string text;
    if (!bridgeFieldText(field, text) || text.empty())
        return false;
    path = bridgeUtf8(text);
    return true;
}

// Goes from the name to a format GUID and from there to an encoder's CLSID. It fails for a name
// outside the table and also when no encoder is found for a listed format.
bool encoderFor(const char16_t (&field)[BridgeRecord::kNameUnits], Gdiplus::CLSID& encoder)
{
    std::u16string name;
    if (!bridgeFieldText(field, name))
        return false;
    const struct {
        const char16_t* name;
        const Gdiplus::GUID& format;
    } formats[] = {{u"BMP", Gdiplus::ImageFormatBMP},
                   {u"JPEG", Gdiplus::ImageFormatJPEG},
                   {u"PNG", Gdiplus::ImageFormatPNG},
                   {u"GIF", Gdiplus::ImageFormatGIF},
                   {u"TIFF", Gdiplus::ImageFormatTIFF}};
    for (const auto& f : formats)
        if (name == f.name)  // exact: "jpeg" is no format name
            return FindGdiPlusEncoder(f.format, &encoder);
    return false;
}

// Writes the locked rows bottom row first, as the pixel file holds them.
bool writeRowsBottomUp(const std::string& path, const Gdiplus::BitmapData& data)
{
    BridgePixelFile file;
    if (!file.create(path))
        return false;
    bool ok = true;
    // With a height of 2, row 1 is written and then row 0. Only Width * 4 bytes of each row go
    // out, so padding within the stride stays out of the file; the caller must have locked a
    // 32-bit format.
    for (int y = int(data.Height) - 1; ok && y >= 0; --y)
        ok = file.write(static_cast<const char*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride,
                        std::size_t(data.Width) * 4);
    // close() stands first so that the file is closed even after a failed row; with the operands
    // swapped, a false ok would skip it.
    return file.close() && ok;
}

// The bridge's own size limits, held against the header before anything is
// decoded.
Gdiplus::DecodeLimits bridgeDecodeLimits()
{
    Gdiplus::DecodeLimits limits;
    limits.maxSide = kBridgeMaxSide;
    limits.maxPixels = kBridgeMaxPixels;
    return limits;
}

}  // namespace

// On success the pixel file stays on disk for the requester, named in the response. On failure it
// is removed here and the response is cleared.
bool BridgeHandleOpenFromFile(const BridgeRecord& request, BridgeRecord& response)
{
    std::string imagePath;
    if (!pathField(request.imagePath, imagePath))
        return false;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(
        Gdiplus::Bitmap::FromFile(bridgeUtf16(imagePath).c_str(), bridgeDecodeLimits()));
    if (!bitmap)
        return false;
    const std::string pixelPath(kyOS::makeTempFilename(u"tmp", u"QMP").path().asUTF8());
    const int width = int(bitmap->GetWidth()), height = int(bitmap->GetHeight());
    bool ok = !pixelPath.empty() && bridgeSizeWithinLimits(width, height);
    std::string formatName;
    double dpiX = 0, dpiY = 0;
    if (ok) {
        // PNG pictures go out premultiplied, every other format with
        // straight colour; the client knows which from the format name.
        Gdiplus::GUID raw;
        // raw has no value until GetRawFormat succeeds, so the status is tested first; a failure
        // counts as "not PNG".
        const bool png = bitmap->GetRawFormat(&raw) == Gdiplus::Ok && raw == Gdiplus::ImageFormatPNG;
        const Gdiplus::PixelFormat format = png ? Gdiplus::PixelFormat32bppPARGB : Gdiplus::PixelFormat32bppARGB;
        Gdiplus::BitmapData data;
        const Gdiplus::Rect all(0, 0, width, height);
        // The lock converts the picture to the requested 32-bit format whatever its own depth,
        // which is why the response can state four channels for every picture.
        ok = bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, format, &data) == Gdiplus::Ok;
        if (ok) {
            ok = data.Scan0 != nullptr;
            formatName = gdiplusImageFormatName(bitmap.get());
            dpiX = bitmap->GetHorizontalResolution();
            dpiY = bitmap->GetVerticalResolution();
            // ok is tested first so that a null Scan0 is not read. The unlock below runs either
            // way, because the lock was obtained.
            ok = ok && writeRowsBottomUp(pixelPath, data);
            bitmap->UnlockBits(&data);
        }
    }
    bitmap.reset();
    // The setters can fail too, when the pixel file is already complete, so they share the
    // clean-up with a failed decode. Widening the name char by char is right only for ASCII names.
    if (!ok || !response.setPixelPath(bridgeUtf16(pixelPath)) ||
        !response.setFormat(std::u16string(formatName.begin(), formatName.end()))) {
        if (!pixelPath.empty())
            ::unlink(pixelPath.c_str());
        // setPixelPath may already have stored the path of the file just removed.
        response.clear();
        return false;
    }
    response.header.setSize(width, height);
    response.header.setChannels(4);
    response.header.setResolution(dpiX, dpiY);
    return true;
}

// Fields are checked first, then the rows are loaded, and the encoder touches imagePath last, so a
// refused request or a failed read leaves the target as it was. The request's pixel file is not
// removed here.
bool BridgeHandleSaveToFile(const BridgeRecord& request, BridgeRecord& response)
{
    Gdiplus::CLSID encoder;
    std::string pixelPath, imagePath;
    const BridgeImageHeader& h = request.header;
    // Only 4-channel rows are ever sent; anything else is refused rather
    // than read past the bitmap.
    if (!encoderFor(request.format, encoder) || !bridgeSizeWithinLimits(h.width, h.height) || h.channels != 4 ||
        !pathField(request.pixelPath, pixelPath) || !pathField(request.imagePath, imagePath))
        return false;
    BridgePixelFile pixels;
    if (!pixels.openForReading(pixelPath))
        return false;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(h.width, h.height, Gdiplus::PixelFormat32bppARGB));
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return false;
    Gdiplus::BitmapData data;
    const Gdiplus::Rect all(0, 0, h.width, h.height);
    // The pixel file holds straight colour, which is what this lock takes.
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    bool ok = true;
    // The file's first row is the picture's bottom one: with a height of 3, the rows land at y =
    // 2, 1, 0.
    for (int y = h.height - 1; ok && y >= 0; --y)
        ok = pixels.read(static_cast<char*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride, std::size_t(h.width) * 4);
    // Unlocking comes before ok is judged, since the lock has to be released after a failed read
    // as well.
    bitmap->UnlockBits(&data);
    pixels.close();
    if (!ok)
        return false;

    // The encoder parameter holds a pointer to this copy, so it must live until Save returns.
    std::int32_t quality = h.quality;
    Gdiplus::EncoderParameters parameters{
        1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &quality}}};
    // GDI+ wants dots per inch. Unit 2 passes unchanged and unit 3 is per centimetre, so 100
    // becomes about 254. Any other unit gives 0, and the test below then leaves the bitmap's
    // resolution alone.
    const double factor = h.resolutionUnit == 2 ? 1.0 : h.resolutionUnit == 3 ? kCentimetresPerInch : 0.0;
    const double dpiX = h.resolutionX * factor, dpiY = h.resolutionY * factor;
    if (dpiX > 0 && dpiY > 0)
        bitmap->SetResolution(float(dpiX), float(dpiY));
    if (bitmap->Save(bridgeUtf16(imagePath).c_str(), &encoder, h.useQuality ? &parameters : nullptr) != Gdiplus::Ok)
        return false;
    response.header.setSize(h.width, h.height);
    response.header.setChannels(h.channels);
    return true;
}

// Unlike open and save, this does not hold the size against the bridge's limits.
bool BridgeHandleGetSize(const BridgeRecord& request, BridgeRecord& response)
{
    std::string imagePath;
    if (!pathField(request.imagePath, imagePath))
        return false;
    // The header alone answers: the pixels are not decoded for a size.
    Gdiplus::ImageHeader header;
    if (Gdiplus::ReadImageHeader(bridgeUtf16(imagePath).c_str(), header) != Gdiplus::Ok)
        return false;
    const int width = int(header.width), height = int(header.height);
    if (width <= 0 || height <= 0)
        return false;
    response.header.setSize(width, height);
    // Four is what an open would deliver, not the channel count of the file.
    response.header.setChannels(4);
    response.header.setResolution(header.dpiX, header.dpiY);
    return true;
}

namespace {

// The request's path: the argument after the first "/file" that has one.
bool requestPathOf(int argc, char** argv, std::string& path)
{
    // The bound guarantees a following argument, so a trailing "/file" is ignored. That argument
    // is taken whatever it looks like: "/file /FILE x" gives the path "/FILE".
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i][0] == '/' && bridgeNameEquals(bridgeUtf16(argv[i] + 1), u"file")) {
            path = argv[i + 1];
            return true;
        }
    return false;
}

// Balances the gdiplusAcquire of BridgeMain, so it may be called only after that and must be
// followed by a return.
int refuse(const char* why)
{
    std::fprintf(stderr, "QuillmarchBridge: %s\n", why);
    gdiplusRelease();
    return -1;
}

}  // namespace

int BridgeMain(int argc, char** argv)
{
    gdiplusAcquire();
    std::string requestPath;
    BridgeRecord request, response;
    request.clear();
    response.clear();
    if (!requestPathOf(argc, argv, requestPath) || !ReadBridgeRecord(requestPath, request))
        return refuse("no readable request");
    // The response path is checked before a handler runs; otherwise a picture could be written
    // with nowhere to report it.
    std::u16string command, responseText;
    if (!bridgeFieldText(request.command, command) || !bridgeFieldText(request.responsePath, responseText) ||
        responseText.empty())
        return refuse("malformed request");
    // Starts as true so that an unknown command passes through the chain and is answered with the
    // cleared response.
    bool handled = true;
    if (bridgeNameEquals(command, u"OpenFromFile"))
        handled = BridgeHandleOpenFromFile(request, response);
    else if (bridgeNameEquals(command, u"SaveToFile"))
        handled = BridgeHandleSaveToFile(request, response);
    else if (bridgeNameEquals(command, u"GetSize"))
        handled = BridgeHandleGetSize(request, response);
    if (!handled)
        return refuse("request failed");
    if (!WriteBridgeRecord(response, bridgeUtf8(responseText))) {
        // Nobody learns of the answer's pixel file: it goes, and the run failed.
        std::u16string pixelPath;
        // Only OpenFromFile fills this field; after the other commands it is empty and nothing is
        // unlinked.
        if (bridgeFieldText(response.pixelPath, pixelPath) && !pixelPath.empty())
            ::unlink(bridgeUtf8(pixelPath).c_str());
        return refuse("cannot write the response");
    }
    gdiplusRelease();
    return 1;
}
