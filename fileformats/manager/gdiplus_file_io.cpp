/*
 * Carries flat pictures between files and the GDI+ codecs, with the bridge program as a second
 * route. A size comes from the file's header, and readDocumentInfo asks the bridge when that
 * fails. Flat reads go through ilImageFromFile, which also supplies the format name and
 * resolution. Saving chooses an encoder by format name, writes through saveReplacing, and turns to
 * the bridge when no bitmap could be made or the codec ran out of memory.
 */
#include "fileformats/manager/gdiplus_file_io.h"

#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge/find_gdiplus_encoder.h"
#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/document/image_file_info.h"
#include "foundation/files/safe_save.h"

#include <memory>

namespace {

const char16_t* const kFilters[] = {u"Bitmap Files (*.bmp)|*.bmp|",
                                    u"JPEG Files (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe|", u"GIF Files (*.gif)|*.gif|",
                                    u"PNG Files (*.png)|*.png|"};
const char16_t* const kExtensions[] = {u".bmp", u".jpg", u".jpeg", u".jpe", u".gif", u".png"};

struct EncoderEntry {
    const char* name;
    // Identifies the file format, not an encoder; FindGdiPlusEncoder turns it into the encoder's
    // class id at save time.
    Gdiplus::GUID format;
};

const EncoderEntry kEncoders[] = {
    {"BMP", Gdiplus::ImageFormatBMP}, {"JPEG", Gdiplus::ImageFormatJPEG}, {"PNG", Gdiplus::ImageFormatPNG},
    {"GIF", Gdiplus::ImageFormatGIF}, {"TIFF", Gdiplus::ImageFormatTIFF},
};

// The comparison is case-sensitive: "PNG" finds its entry, "png" gives null and the save is
// refused.
const EncoderEntry* encoderEntry(const std::string& formatName)
{
    for (const EncoderEntry& e : kEncoders)
        if (formatName == e.name)
            return &e;
    return nullptr;
}

std::u16string wide(const kyOS::Filename& path) { return path.path().text(); }
std::u16string wide(const std::string& utf8) { return kyString::IString(utf8.c_str(), kyString::UTF8Encoding).text(); }

// Dots per inch of the document information: unit 2 as given, unit 3
// converted from per centimetre; false for any other unit.
bool dotsPerInch(const kyImageFileInfo& info, double& x, double& y)
{
    if (info.resolutionUnit == 2) {
        x = info.resolutionX;
        y = info.resolutionY;
        return true;
    }
    // An inch is 2.54 cm, so 100 dots per centimetre become 254 per inch.
    if (info.resolutionUnit == 3) {
        x = info.resolutionX * 2.54;
        y = info.resolutionY * 2.54;
        return true;
    }
    return false;
}

}  // namespace

kyGdiPlusFileIO::kyGdiPlusFileIO()
{
    // Reading and writing list the same types. TIFF is absent although kEncoders has it, so a
    // lookup by extension does not lead here for TIFF; callers reach that encoder through
    // saveImage directly.
    for (const char16_t* f : kFilters) {
        m_readFilters.emplace_back(f);
        m_writeFilters.emplace_back(f);
    }
    for (const char16_t* e : kExtensions) {
        m_readExtensions.emplace_back(e);
        m_writeExtensions.emplace_back(e);
    }
}

// Width and height are written on success only, so a caller trying several readers keeps its
// values when this one fails.
bool kyGdiPlusFileIO::readSize(const kyOS::Filename& path, int& width, int& height)
{
    // The header alone: asking a picture's size must not cost its decode.
    Gdiplus::ImageHeader header;
    if (Gdiplus::ReadImageHeader(path.path().c_str(), header) != Gdiplus::Ok)
        return false;
    width = int(header.width);
    height = int(header.height);
    return true;
}

bool kyGdiPlusFileIO::readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info)
{
    // The layer count is set before the size is known, so it is 1 even when the function then
    // fails.
    if (info)
        info->layerCount = 1;
    int width = 0, height = 0;
    if (!readSize(path, width, height) && !BridgeGetSize(wide(path), width, height))
        return false;
    if (info)
        info->setSize(width, height);
    return true;
}

ilImageRef kyGdiPlusFileIO::readDocument(const kyOS::Filename&, int, bool&, kyDocumentSize& size, kyImageFileInfo*,
                                         kyUtil::TaskStatus*)
{
    // Returns no picture and leaves the loaded flag as the caller set it.
    size = kyDocumentSize{0, 0, 1, 1};
    return ilImageRef();
}

ilImageRef kyGdiPlusFileIO::readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info)
{
    BridgeImageHeader header;
    header.clear();
    std::string decodeError;
    ilImageRef image(ilImageFromFile(wide(path), &formatName, &header, false, &decodeError));
    // Without a decoder message nothing is reported, and the manager then words a general reason
    // itself.
    if (!image && !decodeError.empty())
        reportRefusal(decodeError);
    // The caller's information is reset only once there is a picture, so a failed read leaves it
    // alone. Unit 2 marks the resolution as dots per inch, as dotsPerInch reads it.
    if (image && info) {
        info->freeTexts();
        info->setDefaults();
        info->resolutionX = header.resolutionX;
        info->resolutionY = header.resolutionY;
        info->resolutionUnit = 2;
    }
    return image;
}

bool kyGdiPlusFileIO::saveImage(ilImage* image, const kyOS::Filename& path, const std::string& formatName,
                                const kyImageFileInfo* info, bool useQuality, int quality)
{
    const EncoderEntry* entry = encoderEntry(formatName);
    Gdiplus::CLSID encoder;
    if (!entry || !FindGdiPlusEncoder(entry->format, &encoder))
        return false;
    const std::string target = path.path().asUTF8();

    std::unique_ptr<Gdiplus::Bitmap> bitmap(ilImageToGdiplusBitmap(image, true));
    if (bitmap) {
        // The parameter block stores the address of this variable, so it must stay alive until
        // Save has run.
        std::int32_t qualityValue = quality;
        Gdiplus::EncoderParameters parameters{};
        parameters.Count = 1;
        parameters.Parameter[0] = {Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &qualityValue};
        double x = 0, y = 0;
        // An unknown unit or a side that is not positive leaves the bitmap's own resolution in
        // place.
        if (info && dotsPerInch(*info, x, y) && x > 0 && y > 0)
            bitmap->SetResolution(Gdiplus::REAL(x), Gdiplus::REAL(y));
        // If saveReplacing fails before it calls the writer, this value remains and the failure is
        // returned at once, without a try through the bridge.
        Gdiplus::Status status = Gdiplus::GenericError;
        const bool saved = kyOS::saveReplacing(target, [&](const std::string& temporary) {
            status = bitmap->Save(wide(temporary).c_str(), &encoder, useQuality ? &parameters : nullptr);
            return status == Gdiplus::Ok;
        });
        // Any outcome but lack of memory is final, success and failure alike; a refused write is
        // not repeated through the bridge.
        if (status != Gdiplus::OutOfMemory)
            return saved;
    }

    // Too large for the codecs in process: the bridge encodes it.
    BridgeImageHeader header;
    header.clear();
    header.setQuality(useQuality, quality);
    // The bridge gets the resolution with its unit, unconverted, unlike the bitmap above.
    if (info) {
        header.setResolution(info->resolutionX, info->resolutionY);
        header.setResolutionUnit(info->resolutionUnit);
    }
    const std::u16string format = wide(formatName);
    return kyOS::saveReplacing(target, [&](const std::string& temporary) {
        return BridgeSaveToFile(image, wide(temporary), format, &header);
    });
}
