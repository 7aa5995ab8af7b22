/*
 * Turns a texture name into a path in the built-in or the user's folder and passes that path to
 * the image file manager or the file operations. The base class checks the names and does the
 * joining; it asks virtual methods for the folders, which the derived Windows class works out on
 * first request and then keeps. Finding a texture tries the built-in folder before the user's. An
 * empty folder string stands for an unknown folder.
 */
#include "brushes/images/custom_brush_manager.h"

#include "brushes/library/brush_application_services.h"
#include "brushes/library/custom_brush_image.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/filename.h"
#include "foundation/files/user_folders.h"

using kyString::IString;

namespace {

// Named for reading and writing alike, whatever extension the texture's name carries.
const char* const kTextureFormat = "TIFF";

IString applicationDataFolder(const char16_t* folderName)
{
    char16_t path[kSpecialFolderPathCapacity];
    const IString relative = kyOS::joinPath(brushApplicationFolderName(), IString(folderName));
    if (!getSpecialFolderPath(CSIDL_APPDATA, relative.c_str(), path, true))
        return IString();
    return IString(path);
}

}  // namespace

bool ZnCustomBrushManager::findTextureFile(const IString& name, IString& path)
{
    // Cleared first, so that a refused name can't leave the caller with the path of an earlier
    // search.
    path = IString();
    if (!isSingleFileName(name))
        return false;
    const IString builtIn = builtInTextureFolder();
    if (!builtIn.isEmpty()) {
        path = kyOS::joinPath(builtIn, name);
        if (isRegularFile(path))
            return true;
    }
    const IString user = userTextureFolder();
    if (!user.isEmpty())
        path = kyOS::joinPath(user, name);
    // With an unknown user folder, path is still the built-in candidate just found missing, or
    // empty.
    return isRegularFile(path);
}

ilImageRef ZnCustomBrushManager::loadTexture(const IString& name)
{
    IString path;
    if (!findTextureFile(name, path))
        return ilImageRef();
    std::string format = kTextureFormat;
    return kyImageFileManager::get().readFlatImage(kyOS::Filename(path), format, nullptr);
}

bool ZnCustomBrushManager::saveTexture(ilImage* image, const IString& name)
{
    // Only the user's folder is written: a built-in texture of the same
    // name stays as it is.
    const IString user = userTextureFolder();
    if (!image || !isSingleFileName(name) || user.isEmpty())
        return false;
    return kyImageFileManager::get().writeFlatImage(image, kyOS::Filename(kyOS::joinPath(user, name)), kTextureFormat,
                                                    nullptr);
}

void ZnCustomBrushManager::copyTexture(const IString& sourceName, const IString& targetName,
                                       const IString& targetFolder, const IString& sourceFolder)
{
    // Each name is joined onto a different folder, so both are checked; the folders are used as
    // the caller gives them.
    if (!isSingleFileName(sourceName) || !isSingleFileName(targetName))
        return;
    const IString source = kyOS::joinPath(sourceFolder, sourceName);
    if (isRegularFile(source))
        kyOS::copyFile(kyOS::Filename(source), kyOS::Filename(kyOS::joinPath(targetFolder, targetName)), true);
}

void ZnCustomBrushManager::deleteTexture(const IString& name)
{
    const IString user = userTextureFolder();
    if (!isSingleFileName(name) || user.isEmpty())
        return;
    kyOS::deleteFile(kyOS::Filename(kyOS::joinPath(user, name)));
}

IString ZnWinCustomBrushManager::builtInTextureFolder()
{
    // The flag, not an empty string, marks the lookup as done, so an empty answer is remembered
    // too.
    if (!m_builtInKnown) {
        m_builtIn = ZnBrushTextureServices().builtInTextureFolder();
        m_builtInKnown = true;
    }
    return m_builtIn;
}

IString ZnWinCustomBrushManager::customBrushesFolder()
{
    if (!m_archivesKnown) {
        m_archives = applicationDataFolder(u"CustomBrushes");
        m_archivesKnown = true;
    }
    return m_archives;
}

IString ZnWinCustomBrushManager::userTextureFolder()
{
    if (!m_userKnown) {
        m_user = applicationDataFolder(u"BrushTextures");
        m_userKnown = true;
    }
    return m_user;
}

void ZnWinCustomBrushManager::setCustomBrushesFolder(const IString& path)
{
    m_archives = path;
    // Without the flag, the next customBrushesFolder call would overwrite this path with the
    // default one.
    m_archivesKnown = true;
}

ZnWinCustomBrushManager& ZnWinCustomBrushManager::instance()
{
    static ZnWinCustomBrushManager manager;
    return manager;
}
