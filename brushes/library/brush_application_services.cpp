/*
 * Supplies the default sandbox and texture services and lets other subsystems replace them through
 * plain static pointers. Each instance call looks at its pointer again, so an installed service
 * takes effect from the next call and must live as long as it is installed.
 */
#include "brushes/library/brush_application_services.h"

#include "foundation/files/filename.h"
#include "foundation/files/module_paths.h"
#include "foundation/files/user_folders.h"

using kyString::IString;

namespace {

ZnSandboxService* s_sandbox = nullptr;
ZnBrushTextureServices* s_textures = nullptr;

IString& applicationFolderName()
{
    // Built on first use, so the name is ready even for callers that run during static
    // initialisation.
    static IString name(u"Quillmarch/6.0");
    return name;
}

}  // namespace

ZnSandboxService& ZnSandboxService::instance()
{
    static ZnSandboxService unsandboxed;
    return s_sandbox ? *s_sandbox : unsandboxed;
}

void ZnSandboxService::install(ZnSandboxService* service) { s_sandbox = service; }

IString ZnBrushTextureServices::userTextureFolder()
{
    char16_t path[kSpecialFolderPathCapacity];
    const IString relative = kyOS::joinPath(brushApplicationFolderName(), IString(u"BrushTextures"));
    // The path is the application folder name joined with BrushTextures, so a changed name affects
    // later calls only.
    if (!getSpecialFolderPath(CSIDL_APPDATA, relative.c_str(), path, true))
        return IString();
    return IString(path);
}

IString ZnBrushTextureServices::builtInTextureFolder()
{
    const IString& program = kyOS::ModulePaths::instance().programDirectory();
    // An empty program folder is returned as it is; joining would yield a relative path instead of
    // "unknown".
    return program.isEmpty() ? program : kyOS::joinPath(program, IString(u"BrushPresetTextures"));
}

void ZnBrushTextureServices::registerImportedImage(const IString&, bool) {}

ZnBrushTextureServices& ZnBrushTextureServices::instance()
{
    static ZnBrushTextureServices defaults;
    return s_textures ? *s_textures : defaults;
}

void ZnBrushTextureServices::install(ZnBrushTextureServices* services) { s_textures = services; }

IString brushApplicationFolderName() { return applicationFolderName(); }

void setBrushApplicationFolderName(const IString& name) { applicationFolderName() = name; }
