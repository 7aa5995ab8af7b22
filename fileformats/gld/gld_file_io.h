#pragma once
// kyGldFileIO: the image file manager's entry for GLD files, the layered
// exchange format of an online image editor. It writes a layer stack and
// reads one back through the layer-stack binding.
#include "fileformats/document/image_file_io.h"

class kyGldFileIO : public kyImageFileIO {
public:
    kyGldFileIO();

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
