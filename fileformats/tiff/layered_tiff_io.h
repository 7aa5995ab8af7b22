#pragma once
// kyLayeredTiffIO: the program's native document format, a TIFF whose first
// directory is the flattened composite and whose sub-directories carry the
// layers. TIFF files of other programs are read as a single image.
#include "fileformats/document/image_file_io.h"

class kyLayeredTiffIO : public kyImageFileIO {
public:
    // The one shared instance, created on first use; creating it installs the
    // libtiff tag extender and message handler for the whole run.
    static kyLayeredTiffIO* shared();

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool isForeignFormat(int) const override { return false; }
    bool supportsLayers() const override { return true; }
    bool readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info) override;
    ilImageRef readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                            kyImageFileInfo* info, kyUtil::TaskStatus* task) override;
    bool writeDocument(ilImage* composite, const kyOS::Filename& path, int stack, kyImageFileInfo* info, int option,
                       kyUtil::TaskStatus* task) override;

    // A single-directory TIFF of the image.
    bool writeFlattened(ilImage* image, const kyOS::Filename& path);
    // The first directory decoded as one image (never the layers).
    ilImageRef readComposite(const kyOS::Filename& path, kyImageFileInfo* info);
    // The proxy directory of that index (the thumbnail is 0), or null.
    ilImageRef readProxyImage(const kyOS::Filename& path, int index);
    // The first directory's size; numbers are read in the "C" conventions.
    static bool readTiffSize(const kyOS::Filename& path, int& width, int& height);

private:
    kyLayeredTiffIO();
};
