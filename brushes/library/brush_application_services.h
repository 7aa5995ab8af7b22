#pragma once
// What the brush library needs of the application shell and of the brush
// editor, neither of which is part of this library: the application's
// settings folder, the sandbox service, the texture folders of the custom
// brush manager and the editor's registration of an imported image. Each
// has a working default; the owning subsystem installs its own.
#include "foundation/strings/istring.h"

// The sandbox service of the shell: a sandboxed process may write only to
// paths the service hands out.
class ZnSandboxService {
public:
    virtual ~ZnSandboxService() = default;
    virtual bool isSandboxed() { return false; }
    // A path the process may write in place of destination.
    virtual kyString::IString writablePathFor(const kyString::IString& destination) { return destination; }

    static ZnSandboxService& instance();
    // Installs service (not owned); null goes back to the unsandboxed default.
    static void install(ZnSandboxService* service);
};

// The folders of custom brush textures and the brush editor's side of an
// image import.
class ZnBrushTextureServices {
public:
    virtual ~ZnBrushTextureServices() = default;
    // The user's texture folder, created when missing; empty when unknown.
    virtual kyString::IString userTextureFolder();
    // The textures that come with the program; empty when unknown.
    virtual kyString::IString builtInTextureFolder();
    // Tells the brush editor about a new texture file in the user folder:
    // a grain texture when asGrain, else a stamp.
    virtual void registerImportedImage(const kyString::IString& name, bool asGrain);

    static ZnBrushTextureServices& instance();
    // Installs services (not owned); null goes back to the default.
    static void install(ZnBrushTextureServices* services);
};

// The application's folder below the user's application-data folder.
kyString::IString brushApplicationFolderName();
void setBrushApplicationFolderName(const kyString::IString& name);
