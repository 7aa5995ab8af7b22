#pragma once
// ZnCustomBrushManager: the texture files of custom brushes. Built-in
// textures sit beside the program and are only read; the user's own sit in
// the application data folder and are the only ones written or deleted.
// Texture names come from preset files and archives, so a name that is not
// a single plain file name is refused before it is joined onto a folder.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

class ZnCustomBrushManager {
public:
    virtual ~ZnCustomBrushManager() = default;
    virtual kyString::IString builtInTextureFolder() = 0;
    virtual kyString::IString customBrushesFolder() = 0;
    virtual kyString::IString userTextureFolder() = 0;
    virtual void setCustomBrushesFolder(const kyString::IString& path) = 0;

    // The built-in file when it exists, else the user folder's; the answer
    // is whether the file at path exists.
    bool findTextureFile(const kyString::IString& name, kyString::IString& path);
    // The texture read as TIFF, or none.
    ilImageRef loadTexture(const kyString::IString& name);
    // Writes the texture as TIFF into the user folder; false without one.
    bool saveTexture(ilImage* image, const kyString::IString& name);
    // Copies sourceFolder/sourceName to targetFolder/targetName when the
    // source exists.
    void copyTexture(const kyString::IString& sourceName, const kyString::IString& targetName,
                     const kyString::IString& targetFolder, const kyString::IString& sourceFolder);
    // Deletes the user folder's texture of the name; failures are ignored.
    void deleteTexture(const kyString::IString& name);
};

class ZnWinCustomBrushManager : public ZnCustomBrushManager {
public:
    kyString::IString builtInTextureFolder() override;
    kyString::IString customBrushesFolder() override;
    kyString::IString userTextureFolder() override;
    void setCustomBrushesFolder(const kyString::IString& path) override;

    static ZnWinCustomBrushManager& instance();

private:
    bool m_builtInKnown = false, m_archivesKnown = false, m_userKnown = false;
    kyString::IString m_builtIn, m_archives, m_user;
};
