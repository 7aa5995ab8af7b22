#pragma once
// ZnBrushPresetIconManager: turns a brush, a media type or a custom brush's
// texture into icon names, finds their image files in the user, texture-icon
// and built-in folders (or, for "palette_" names, in the program's
// resources), and keeps every image it loaded. Icon names arrive from
// preset files, so a name that is not a single plain file name is refused
// before it is joined onto any folder.
#include "brushes/library/brush_icon_provider.h"
#include "fileformats/manager/image_file_manager.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/w32/gdi/gdi_types.h"

#include <map>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

// The double-resolution name of a picture: "@2x" before the last "." (so
// "a.b.png" becomes "a.b@2x.png"); a name without one stays as it is.
kyString::IString doubleResolutionName(const kyString::IString& name);

class ZnBrushPresetIconManager : public ZnBrushIconProvider {
public:
    ~ZnBrushPresetIconManager() override = default;

    // The image of the file name (with extension), or none: from the cache,
    // from the resources for "palette_" names, else from the first folder
    // that has the file; an image of a size other than 36, 40, 72 or 80
    // pixels square counts as missing. Failures are not cached.
    virtual ilImageRef loadImage(const kyString::IString& fileName);
    virtual kyString::IString builtInIconFolder() = 0;
    virtual kyString::IString userIconFolder() = 0;
    virtual kyString::IString textureIconFolder() = 0;

    kyString::IString paletteIconName(const kyBrushPresetParameters& preset);
    kyString::IString paletteIconFileName(const kyBrushPresetParameters& preset);

    // The user folder, then the texture-icon folder, then the built-in one;
    // path is the built-in (or last tried) folder's when none has the file.
    bool findIconFile(const kyString::IString& fileName, kyString::IString& path);
    bool canLoad(const kyString::IString& fileName) override;
    // The normal, over and pressed images of the name all load.
    bool hasAllStateImages(const kyString::IString& name, kyString::IString& normalFileName);

    // The selectable icons of a folder: its PNG files that are neither
    // resource names nor "@2x", "_over" or "_press" variants.
    bool listBuiltInIcons(kyFileList& list);
    // With seed, an empty user folder first receives the built-in "Sample".
    bool listUserIcons(kyFileList& list, bool seed);
    bool copyIconFromBuiltIn(const kyString::IString& name);
    bool saveTextureIcon(ilImage* image, const kyString::IString& fileName);
    bool deleteTextureIcons(const kyString::IString& texturePath);

    static bool isAcceptedSize(int width, int height);
    // True for names that denote the program's resources.
    static bool isResourceName(const kyString::IString& fileName);

    // The manager every user reaches; null until one is installed.
    static ZnBrushPresetIconManager* instance();
    static void setInstance(ZnBrushPresetIconManager* manager);

protected:
    ilImageRef loadResourceImage(const kyString::IString& fileName);

private:
    bool listIcons(const kyString::IString& folder, kyFileList& list);

    std::map<kyString::IString, ilImageRef> m_cache;
};

// The folders beside the program and in the user's application data, and
// GDI+ images for the Win32 drawing code.
class ZnWinBrushPresetIconManager : public ZnBrushPresetIconManager {
public:
    kyString::IString builtInIconFolder() override;
    kyString::IString userIconFolder() override;
    kyString::IString textureIconFolder() override;

    // A GDI+ image of the file name, or none; nothing is cached.
    Gdiplus::Bitmap* loadGdiplusIcon(const kyString::IString& fileName);
    w32::HBITMAP loadIconBitmap(const kyString::IString& fileName);

    // The process-wide manager, made and installed on first use.
    static ZnWinBrushPresetIconManager& instance();

private:
    bool m_builtInKnown = false, m_userKnown = false, m_textureKnown = false;
    kyString::IString m_builtIn, m_user, m_texture;
};
