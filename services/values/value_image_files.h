#pragma once
// How image values reach files beside a value XML document. The program
// installs its flat-image TIFF writer and reader here at start-up; until it
// does, writing an image fails and reading one gives no image.
#include "foundation/strings/istring.h"

class ilImage;

namespace kyValueXML {

struct ImageFileAccess {
    // Writes the image to the path as TIFF; false when it could not.
    bool (*writeTIFF)(ilImage* image, const kyString::IString& path) = nullptr;
    // The image read from the path, holding one reference for the caller;
    // null when it cannot be read.
    ilImage* (*read)(const kyString::IString& path) = nullptr;
};

void setImageFileAccess(const ImageFileAccess& access);
const ImageFileAccess& imageFileAccess();

}  // namespace kyValueXML
