#pragma once
// kyGdiPlusFileIO: BMP, JPEG, GIF and PNG files (and single-image TIFF for
// writers that ask for it) through the platform image codecs, falling back
// to the codec bridge program when the codecs cannot cope in process.
#include "fileformats/document/image_file_io.h"

class kyGdiPlusFileIO : public kyImageFileIO {
public:
    kyGdiPlusFileIO();

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    // Fills width, height and layer count (1) only.
    bool readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info) override;
    // Never called by the manager: this format has no layers.
    ilImageRef readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                            kyImageFileInfo* info, kyUtil::TaskStatus* task) override;
    bool readSize(const kyOS::Filename& path, int& width, int& height) override;
    // The format name is the decoded format's ("PNG" whatever the extension).
    ilImageRef readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info) override;

    // Format names "BMP", "JPEG", "PNG", "GIF", "TIFF" (exactly); any other
    // fails before the file is touched. The quality pair goes to the
    // encoder as given; the information's resolution becomes the file's.
    static bool saveImage(ilImage* image, const kyOS::Filename& path, const std::string& formatName,
                          const kyImageFileInfo* info, bool useQuality, int quality);
};
