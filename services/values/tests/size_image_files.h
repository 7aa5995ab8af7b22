#pragma once
// Image files as a small text of the image's size, so tests of documents
// with image values need no codec. Installed through
// kyValueXML::setImageFileAccess.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"

#include <fstream>

inline bool writeSizeFile(ilImage* image, const kyString::IString& path)
{
    std::ofstream out(path.asUTF8());
    out << image->getXsize() << " " << image->getYsize();
    return bool(out);
}

inline ilImage* readSizeFile(const kyString::IString& path)
{
    std::ifstream in(path.asUTF8());
    int width = 0, height = 0;
    if (!(in >> width >> height))
        return nullptr;
    ilImage* image = new ilMemoryImg(ilSize(width, height, 1, 1), ilUInt8, ilInterleaved);
    image->ref();
    return image;
}
