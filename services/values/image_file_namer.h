#pragma once
// kyValueXML::ImageFileNamer: names the image files of one value XML
// document, numbered from 1 in the document's folder ("00000001.tif", ...).
#include "foundation/strings/istring.h"

namespace kyValueXML {

class ImageFileNamer {
public:
    explicit ImageFileNamer(const kyString::IString& folder) : folder(folder) {}

    // The next name with that extension; its full path goes to fullPath.
    kyString::IString imageFileName(const kyString::IString& extension, kyString::IString* fullPath);
    // The full path of a name in the folder.
    kyString::IString resolve(const kyString::IString& name) const;

    kyString::IString folder;
    int counter = 0;
};

}  // namespace kyValueXML
