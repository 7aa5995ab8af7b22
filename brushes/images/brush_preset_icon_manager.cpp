/*
 * Finds, checks and loads the icons of brush presets. A name starting with "palette_" is looked up
 * in the program's resources, any other name in the user, texture and built-in icon folders, in
 * that order. Both the ilImage and the GDI+ paths accept only the square sizes of isAcceptedSize,
 * but only loadImage keeps its results in a cache. The Windows class supplies the folders, and its
 * instance() registers the one manager that the static functions and ZnBrushIconProvider share.
 */
#include "brushes/images/brush_preset_icon_manager.h"

#include "brushes/brush_preset_parameters.h"
#include "brushes/library/brush_application_services.h"
#include "brushes/library/custom_brush_image.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/filename.h"
#include "foundation/files/module_paths.h"
#include "foundation/files/user_folders.h"
#include "platform/gdiplus/gdiplus.h"
#include "services/resources/data_resources.h"
#include "services/resources/resource_manager.h"

#include <algorithm>

using kyString::IString;

namespace {

// Not owned: setInstance only stores the pointer, so the manager must outlive its use here. Null
// until one is set.
ZnBrushPresetIconManager* s_instance = nullptr;

// Names two folders: the one beside the program and the user's own below the application data.
const IString kBuiltInIconFolderName(u"BrushPresetIcons");
const IString kTextureIconFolderName(u"BrushTextureIcons");
const IString kResourcePrefix(u"palette_");
const IString kDoubleResolutionMark(u"@2x");

bool startsWithNoCase(const IString& text, const IString& prefix)
{
    // The length test comes first so that substring is not asked for more characters than the text
    // has.
    return text.length() >= prefix.length() && text.substring(0, prefix.length()).compareNoCase(prefix) == 0;
}

bool endsWithNoCase(const IString& text, const IString& suffix)
{
    return text.length() >= suffix.length() &&
           text.substring(text.length() - suffix.length()).compareNoCase(suffix) == 0;
}

bool fileExists(const IString& path) { return !path.isEmpty() && isRegularFile(path); }

// The folder below the user's application data, created when missing;
// empty when there is none.
IString applicationDataFolder(const IString& folderName)
{
    char16_t path[kSpecialFolderPathCapacity];
    const IString relative = kyOS::joinPath(brushApplicationFolderName(), folderName);
    if (!getSpecialFolderPath(CSIDL_APPDATA, relative.c_str(), path, true))
        return IString();
    return IString(path);
}

}  // namespace

IString doubleResolutionName(const IString& name)
{
    const unsigned dot = name.rfind(u'.');
    if (dot == IString::npos || dot == 0)
        return name;
    IString result(name);
    result.insert(dot, kDoubleResolutionMark.c_str());
    return result;
}

bool ZnBrushPresetIconManager::isAcceptedSize(int width, int height)
{
    // 72 and 80 are the doubled forms of 36 and 40.
    return width == height && (width == 36 || width == 40 || width == 72 || width == 80);
}

bool ZnBrushPresetIconManager::isResourceName(const IString& fileName)
{
    // The artwork collector uses this same test to decide where an icon is stored, so a changed
    // prefix or rule must hold for both drawing and loading.
    return startsWithNoCase(fileName, kResourcePrefix);
}

ZnBrushPresetIconManager* ZnBrushPresetIconManager::instance() { return s_instance; }

void ZnBrushPresetIconManager::setInstance(ZnBrushPresetIconManager* manager)
{
    s_instance = manager;
    // The provider is told as well, so that both hand out the same manager.
    ZnBrushIconProvider::install(manager);
}

ilImageRef ZnBrushPresetIconManager::loadResourceImage(const IString& fileName)
{
    kyResourceManager* resources = kyResourceManager::instance();
    if (!resources)
        return ilImageRef();
    // Resource images come without a reference of their own.
    if (resources->scaleMode() == 1)
        if (ilImage* doubled = resources->loadImage(doubleResolutionName(fileName).c_str()))
            return ilImageRef(doubled);
    return ilImageRef(resources->loadImage(fileName.c_str()));
}

ilImageRef ZnBrushPresetIconManager::loadImage(const IString& fileName)
{
    if (!isSingleFileName(fileName))
        return ilImageRef();
    // The cache is asked before any folder, so a cached name is answered without looking at its
    // file again.
    const auto cached = m_cache.find(fileName);
    if (cached != m_cache.end())
        return cached->second;

    ilImageRef image;
    if (isResourceName(fileName)) {
        image = loadResourceImage(fileName);
    } else {
        IString path;
        if (!findIconFile(fileName, path))
            return ilImageRef();
        // Zero is a size isAcceptedSize refuses, so values left untouched by the reading end in an
        // empty image.
        int width = 0, height = 0;
        // Only a file whose header gives an accepted size is decoded.
        kyImageFileManager::get().readImageSize2(kyOS::Filename(path), width, height);
        if (!isAcceptedSize(width, height))
            return ilImageRef();
        std::string format;
        image = kyImageFileManager::get().readFlatImage(kyOS::Filename(path), format, nullptr);
        // The decoded image is measured again, because its size is what callers draw with,
        // whatever the header said.
        if (image && !isAcceptedSize(image->getWidth(), image->getHeight()))
            image = ilImageRef();
    }
    // Only successes are kept. A name that failed is tried afresh next time, so an icon added
    // later is found.
    if (image)
        m_cache[fileName] = image;
    return image;
}

IString ZnBrushPresetIconManager::paletteIconName(const kyBrushPresetParameters& preset)
{
    // The leading :: picks the free function; without it the member of the same name would hide
    // it.
    return ::paletteIconName(preset.mediaType, int(preset.cmdId));
}

IString ZnBrushPresetIconManager::paletteIconFileName(const kyBrushPresetParameters& preset)
{
    const IString name = paletteIconName(preset);
    // An empty name stays empty, so no file called just ".png" is ever asked for.
    return name.isEmpty() ? name : name + IString(u".png");
}

bool ZnBrushPresetIconManager::findIconFile(const IString& fileName, IString& path)
{
    path = IString();
    if (!isSingleFileName(fileName))
        return false;
    // The first match wins, so a user's icon replaces a texture or built-in icon of the same name.
    // Folders that are not available are skipped. path is meaningful only when the answer is true.
    for (const IString& folder : {userIconFolder(), textureIconFolder(), builtInIconFolder()}) {
        if (folder.isEmpty())
            continue;
        path = kyOS::joinPath(folder, fileName);
        if (fileExists(path))
            return true;
    }
    return false;
}

bool ZnBrushPresetIconManager::canLoad(const IString& fileName) { return bool(loadImage(fileName)); }

// Each image is really loaded, which also fills the cache for later drawing. normalFileName is set
// even when the answer is false.
bool ZnBrushPresetIconManager::hasAllStateImages(const IString& name, IString& normalFileName)
{
    const ZnIconFileNames files = iconFileNames(name);
    normalFileName = files.normal;
    return canLoad(files.normal) && canLoad(files.over) && canLoad(files.pressed);
}

bool ZnBrushPresetIconManager::listIcons(const IString& folder, kyFileList& list)
{
    list.clear();
    if (folder.isEmpty())
        return false;
    kyImageFileManager::get().listImageFiles(kyOS::Filename(folder), list);
    // Leaves one entry per icon: of the six files of "Sample" only Sample.png remains. Files with
    // the resource prefix are dropped too, since loadImage would look for them in the resources
    // and not in this folder.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const kyOS::Filename& file) {
                                  const IString base = file.baseName();
                                  return file.extension().compareNoCase(IString(u"png")) != 0 || isResourceName(base) ||
                                         endsWithNoCase(base, kDoubleResolutionMark) ||
                                         endsWithNoCase(base, IString(u"_over")) ||
                                         endsWithNoCase(base, IString(u"_press"));
                              }),
               list.end());
    return true;
}

bool ZnBrushPresetIconManager::listBuiltInIcons(kyFileList& list) { return listIcons(builtInIconFolder(), list); }

bool ZnBrushPresetIconManager::listUserIcons(kyFileList& list, bool seed)
{
    if (!listIcons(userIconFolder(), list))
        return false;
    // The folder is listed again after the copy so that the new icon appears. If the copy fails,
    // the empty list still counts as a valid answer.
    if (seed && list.empty() && copyIconFromBuiltIn(IString(u"Sample")))
        return listIcons(userIconFolder(), list);
    return true;
}

// Stops at the first image that cannot be provided; those copied before it stay. Running it again
// completes the set, as images already present are accepted.
bool ZnBrushPresetIconManager::copyIconFromBuiltIn(const IString& name)
{
    const IString builtIn = builtInIconFolder(), user = userIconFolder();
    if (builtIn.isEmpty() || user.isEmpty() || !isSingleFileName(name))
        return false;
    const ZnIconFileNames files = iconFileNames(name);
    for (const IString& file : {files.normal, files.over, files.pressed}) {
        const kyUtil::Error copied = kyOS::copyFile(kyOS::Filename(kyOS::joinPath(builtIn, file)),
                                                    kyOS::Filename(kyOS::joinPath(user, file)), false);
        // A copy that finds its target already there counts as done.
        if (copied.code() != 0 && !fileExists(kyOS::joinPath(user, file)))
            return false;
    }
    return true;
}

bool ZnBrushPresetIconManager::saveTextureIcon(ilImage* image, const IString& fileName)
{
    const IString folder = textureIconFolder();
    if (!image || !isSingleFileName(fileName) || folder.isEmpty())
        return false;
    kyImageFileManager::get().writeFlatImage(image, kyOS::Filename(kyOS::joinPath(folder, fileName)), "PNG", nullptr);
    return true;
}

bool ZnBrushPresetIconManager::deleteTextureIcons(const IString& texturePath)
{
    if (texturePath.isEmpty())
        return false;
    const IString folder = textureIconFolder();
    const ZnIconFileNames palette = textureIconFileNames(texturePath);
    const ZnIconFileNames menu = textureMarkingMenuIconFileNames(texturePath);
    // With no folder, or a name that cannot be a file in it, there is nothing to delete, and that
    // counts as done. Only an empty texture path answers false.
    if (folder.isEmpty() || !isSingleFileName(palette.normal))
        return true;
    for (const IString& file : {palette.normal, palette.over, palette.pressed, menu.normal, menu.over})
        kyOS::deleteFile(kyOS::Filename(kyOS::joinPath(folder, file)));
    return true;
}

IString ZnWinBrushPresetIconManager::builtInIconFolder()
{
    // The separate flag is needed because an empty path is a valid result: without it, a folder
    // that cannot be found would be looked up on each call.
    if (!m_builtInKnown) {
        const IString& program = kyOS::ModulePaths::instance().programDirectory();
        m_builtIn = program.isEmpty() ? program : kyOS::joinPath(program, kBuiltInIconFolderName);
        m_builtInKnown = true;
    }
    return m_builtIn;
}

IString ZnWinBrushPresetIconManager::userIconFolder()
{
    if (!m_userKnown) {
        // The first call also creates the folder when it is missing. An empty result is remembered
        // as well, so failure is not retried.
        m_user = applicationDataFolder(kBuiltInIconFolderName);
        m_userKnown = true;
    }
    return m_user;
}

IString ZnWinBrushPresetIconManager::textureIconFolder()
{
    if (!m_textureKnown) {
        m_texture = applicationDataFolder(kTextureIconFolderName);
        m_textureKnown = true;
    }
    return m_texture;
}

// The caller owns the returned bitmap and must delete it; nothing is cached here. GDI+ keeps a
// file loaded with FromFile locked until its bitmap is deleted.
Gdiplus::Bitmap* ZnWinBrushPresetIconManager::loadGdiplusIcon(const IString& fileName)
{
    if (!isSingleFileName(fileName))
        return nullptr;
    Gdiplus::Bitmap* bitmap = nullptr;
    if (isResourceName(fileName)) {
        // The cast gives null both for a missing resource manager and for one of another kind, and
        // either way no icon is returned.
        auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance());
        bitmap = resources ? resources->loadGdiplusImage(fileName.c_str()) : nullptr;
    } else {
        IString path;
        if (!findIconFile(fileName, path))
            return nullptr;
        int width = 0, height = 0;
        kyImageFileManager::get().readImageSize2(kyOS::Filename(path), width, height);
        if (!isAcceptedSize(width, height))
            return nullptr;
        bitmap = Gdiplus::Bitmap::FromFile(path.c_str());
    }
    // FromFile can return an object even when loading failed, so the status has to be checked as
    // well as the pointer. A refused bitmap is deleted here because the caller never sees it.
    if (bitmap && (bitmap->GetLastStatus() != Gdiplus::Ok ||
                   !isAcceptedSize(int(bitmap->GetWidth()), int(bitmap->GetHeight())))) {
        delete bitmap;
        bitmap = nullptr;
    }
    return bitmap;
}

w32::HBITMAP ZnWinBrushPresetIconManager::loadIconBitmap(const IString& fileName)
{
    Gdiplus::Bitmap* bitmap = loadGdiplusIcon(fileName);
    if (!bitmap)
        return nullptr;
    // The conversion must come before the delete, as it reads the pixels from the GDI+ bitmap.
    w32::HBITMAP result = gdiplusBitmapToHBITMAP(bitmap);
    delete bitmap;
    return result;
}

ZnWinBrushPresetIconManager& ZnWinBrushPresetIconManager::instance()
{
    static ZnWinBrushPresetIconManager manager;
    // Created on first use. Each call makes this manager the registered one again, replacing any
    // other that setInstance was given in between.
    if (ZnBrushPresetIconManager::instance() != &manager)
        setInstance(&manager);
    return manager;
}
