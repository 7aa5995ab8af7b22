#pragma once
// What the library asks of the brush icon manager: the file names of a
// preset's palette and marking-menu icons, and whether an image loads. The
// icon manager fills this in; until it is installed the names are formed
// from the icon tables and no image counts as loadable.
#include "foundation/strings/istring.h"

class kyBrushPresetParameters;

struct ZnIconFileNames {
    kyString::IString normal;
    kyString::IString over;
    kyString::IString pressed;
};

class ZnBrushIconProvider {
public:
    virtual ~ZnBrushIconProvider() = default;
    // name + ".png", "_over.png", "_press.png"; all empty for an empty name.
    virtual ZnIconFileNames iconFileNames(const kyString::IString& name);
    // The palette icon of a record's media type (and command id for the paints that smudge).
    virtual ZnIconFileNames paletteIconFileNames(const kyBrushPresetParameters& parameters);
    virtual ZnIconFileNames markingMenuIconFileNames(int mediaType);
    virtual ZnIconFileNames textureIconFileNames(const kyString::IString& texturePath);
    virtual ZnIconFileNames textureMarkingMenuIconFileNames(const kyString::IString& texturePath);
    virtual bool canLoad(const kyString::IString& fileName);

    // The provider in use; the default one until another is installed.
    static ZnBrushIconProvider& instance();
    // Installs provider (not owned); null goes back to the default.
    static void install(ZnBrushIconProvider* provider);
};

// The palette icon name of a media type, refined by command id for media types 20 to 22.
kyString::IString paletteIconName(int mediaType, int cmdId);
kyString::IString markingMenuIconName(int mediaType);
