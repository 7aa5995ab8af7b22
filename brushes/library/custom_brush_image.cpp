/*
 * Takes custom brush images into and out of the texture folders. Import gives the copy a fresh
 * name, registers it and returns that name for the preset to keep; export turns such a name back
 * into a path. Both use an image only when it is a regular file.
 */
#include "brushes/library/custom_brush_image.h"

#include "brushes/library/brush_application_services.h"
#include "foundation/core/guid.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/filename.h"

#include <sys/stat.h>

using kyString::IString;

bool isSingleFileName(const IString& name)
{
    // The two dot names hold no separator, so the loop below would let them through.
    if (name.isEmpty() || name == IString(u".") || name == IString(u".."))
        return false;
    for (unsigned i = 0; i < name.length(); ++i) {
        const char16_t c = name.charAt(i);
        if (c == u'/' || c == u'\\' || c == 0)
            return false;
    }
    return true;
}

bool isRegularFile(const IString& path)
{
    // lstat describes a link itself, not its target, so a link to an image does not count as a
    // regular file.
    struct stat status;
    return !path.isEmpty() && ::lstat(path.asUTF8(), &status) == 0 && S_ISREG(status.st_mode);
}

IString newCustomBrushImageName()
{
    kyOS::Guid guid;
    if (!guid.create())
        return IString(u"DIY.tif");
    return IString(guid.toCString(), kyString::UTF8Encoding) + IString(u".tif");
}

IString importCustomBrushImage(const IString& sourceFolder, const IString& imageName, const IString& kind)
{
    ZnBrushTextureServices& textures = ZnBrushTextureServices::instance();
    const IString newName = newCustomBrushImageName();
    const IString source = kyOS::joinPath(sourceFolder, imageName);
    const IString userFolder = textures.userTextureFolder();
    if (!userFolder.isEmpty() && isRegularFile(source))
        kyOS::copyFile(kyOS::Filename(source), kyOS::Filename(kyOS::joinPath(userFolder, newName)), false);
    textures.registerImportedImage(newName, kind.compareNoCase(IString(u"texture")) == 0);
    return newName;
}

IString findCustomBrushImage(const IString& name)
{
    // A name such as "../a.tif" gives an empty path, which writeGroupArchive takes as an image to
    // leave out, not as a failed export.
    if (!isSingleFileName(name))
        return IString();
    ZnBrushTextureServices& textures = ZnBrushTextureServices::instance();
    // The user folder comes first, so its image hides a built-in one of the same name.
    for (const IString& folder : {textures.userTextureFolder(), textures.builtInTextureFolder()}) {
        if (folder.isEmpty())
            continue;
        const IString path = kyOS::joinPath(folder, name);
        if (isRegularFile(path))
            return path;
    }
    return IString();
}
