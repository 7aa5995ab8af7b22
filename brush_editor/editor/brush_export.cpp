// Exporting the edited brush: one brush file, alone with its texture beside
// it, or packed with the texture into a zip archive.
#include "brush_editor/editor/brush_editor_controller.h"

#include "brushes/library/brush_application_services.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset_io.h"
#include "brushes/library/custom_brush_image.h"
#include "brushes/library/private_temp_folder.h"
#include "fileformats/zip/zip_file.h"
#include "foundation/files/file.h"
#include "foundation/files/filename.h"

#include <memory>

using kyString::IString;

namespace {

// The texture file of a name: the user's folder first, then the textures
// beside the program. Names come from brush files, so anything but a plain
// file name is refused before it meets a folder.
bool findExportTexture(const IString& name, IString& path)
{
    if (!isSingleFileName(name))
        return false;
    ZnBrushTextureServices& textures = ZnBrushTextureServices::instance();
    for (const IString& folder : {textures.userTextureFolder(), textures.builtInTextureFolder()}) {
        if (folder.isEmpty())
            continue;
        path = kyOS::joinPath(folder, name);
        if (kyOS::fileExists(path.c_str()))
            return true;
    }
    return false;
}

}  // namespace

bool ZnBrushEditorController::exportBrush(const IString& path)
{
    if (path.isEmpty())
        return false;
    const kyOS::Filename target(path);
    const IString displayName = ZnBrushLibrary::instance().brushDisplayName(cmdId());
    ZnBrushPresetIO writer(false);
    IString texture;
    const bool hasTexture =
        !m_current.customBrushName.isEmpty() && findExportTexture(m_current.customBrushName, texture);

    if (target.extension().compareNoCase(IString(u"zip")) == 0) {
        std::unique_ptr<kyZIPFile> archive(kyZIPFile::create(path));
        if (!archive || !archive->create())
            return false;
        // The brush file waits in a folder of this process's own, never
        // under a guessable name in the shared temporary folder.
        ZnPrivateTempFolder scratch;
        const IString brushFile = kyOS::joinPath(scratch.path(), target.baseName() + IString(u".xml"));
        bool ok = scratch.isValid() && writer.writeBrushFile(displayName, m_current, m_factory, brushFile) &&
                  archive->addFile(brushFile);
        if (ok && hasTexture)
            ok = archive->addFile(texture);
        return archive->close() && ok;
    }

    // The texture travels under the brush file's name; a default record of
    // the same texture names that copy too, so the file never points at a
    // texture it does not bring.
    kyBrushPresetParameters written = m_current;
    kyBrushPresetParameters writtenDefault = m_factory;
    if (!written.customBrushName.isEmpty()) {
        written.customBrushName = target.baseName() + IString(u".tif");
        if (writtenDefault.customBrushName == m_current.customBrushName)
            writtenDefault.customBrushName = written.customBrushName;
    }
    if (!writer.writeBrushFile(displayName, written, writtenDefault, path))
        return false;
    if (hasTexture)
        kyOS::copyFile(texture.c_str(), target.directory().isEmpty()
                                            ? written.customBrushName.c_str()
                                            : kyOS::joinPath(target.directory(), written.customBrushName).c_str());
    return true;
}
