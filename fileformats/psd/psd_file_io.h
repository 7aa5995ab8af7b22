#pragma once
// kyPsdFileIO: the image file manager's entry for Photoshop documents. It
// writes a layer stack as a layered 8-bit RGB file and reads one back into
// a stack, through the layer-stack binding.
#include "fileformats/document/image_file_io.h"

class kyPsdFileIO : public kyImageFileIO {
public:
    kyPsdFileIO();

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool supportsLayers() const override { return true; }
    bool readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info) override;
    ilImageRef readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                            kyImageFileInfo* info, kyUtil::TaskStatus* task) override;
    bool writeDocument(ilImage* composite, const kyOS::Filename& path, int stack, kyImageFileInfo* info, int option,
                       kyUtil::TaskStatus* task) override;
    bool readSize(const kyOS::Filename& path, int& width, int& height) override;
    ilImageRef readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info) override;
};
