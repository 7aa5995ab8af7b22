#pragma once
// kyIffFileIO: reads ".iff" pictures as one flat image. It cannot write and
// carries no layers.
#include "fileformats/document/image_file_io.h"

class kyIffFileIO : public kyImageFileIO {
public:
    kyIffFileIO();

    bool canRead() const override { return true; }
    ilImageRef readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                            kyImageFileInfo* info, kyUtil::TaskStatus* task) override;
    bool writeDocument(ilImage*, const kyOS::Filename&, int, kyImageFileInfo*, int, kyUtil::TaskStatus*) override
    {
        return false;
    }
    bool readSize(const kyOS::Filename& path, int& width, int& height) override;
    ilImageRef readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info) override;

    // The picture as paint-core words, bottom row first, or null.
    static ilImageRef readImage(const kyOS::Filename& path);
};
