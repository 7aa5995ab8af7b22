#include "app/program/recording_images.h"

#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "services/values/value_image_files.h"

namespace {

bool writeTIFF(ilImage* image, const kyString::IString& path)
{
    kyWinImageFileManager& files = kyImageFileManager::get();
    const kyOS::Filename file(path);
    const std::string format = files.getFileType(file);
    return image && !format.empty() && files.writeFlatImage(image, file, format, nullptr);
}

ilImage* readImage(const kyString::IString& path)
{
    std::string format;
    ilImageRef image = kyImageFileManager::get().readFlatImage(kyOS::Filename(path), format, nullptr);
    ilImage* held = image.get();
    if (held)
        held->ref();  // the caller's reference
    return held;
}

}  // namespace

void installRecordingImageFiles()
{
    kyValueXML::ImageFileAccess access;
    access.writeTIFF = writeTIFF;
    access.read = readImage;
    kyValueXML::setImageFileAccess(access);
}
