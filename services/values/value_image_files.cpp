#include "services/values/value_image_files.h"

namespace kyValueXML {

namespace {

ImageFileAccess& installedAccess()
{
    static ImageFileAccess access;
    return access;
}

}  // namespace

void setImageFileAccess(const ImageFileAccess& access) { installedAccess() = access; }

const ImageFileAccess& imageFileAccess() { return installedAccess(); }

}  // namespace kyValueXML
