#pragma once
// ZnBrushPersistenceHandler: asks the user for the file of a brush-set
// import or export. Kind 1 offers xml files, any other kind zip archives.
// The folder of a chosen file becomes the brush folder that the next brush
// file dialog starts in; a cancelled dialog changes nothing.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

class ZnBrushPersistenceHandler {
public:
    virtual ~ZnBrushPersistenceHandler() = default;
    virtual bool chooseImportFile(kyString::IString& path, int kind) = 0;
    virtual bool chooseExportFile(kyString::IString& path, int kind) = 0;
};

// The Open and Save dialogs, owned by the window the owner function gives
// when asked (the pane's window may come and go), with every modeless dialog
// disabled while they run.
class ZnWin32BrushPersistenceHandler : public ZnBrushPersistenceHandler {
public:
    using OwnerFunction = w32::HWND (*)();
    explicit ZnWin32BrushPersistenceHandler(OwnerFunction owner = nullptr) : m_owner(owner) {}

    bool chooseImportFile(kyString::IString& path, int kind) override;
    bool chooseExportFile(kyString::IString& path, int kind) override;

    // The translated filter of a kind.
    static kyString::IString filterFor(int kind);

private:
    bool choose(kyString::IString& path, int kind, bool open);
    OwnerFunction m_owner;
};

// Runs a brush file dialog that starts in the brush folder; on success the
// chosen path is in path and its folder becomes the brush folder.
struct ZnBrushFileQuestion {
    w32::HWND owner = nullptr;
    kyString::IString filter;  // untranslated
    kyString::IString fileName;
    kyString::IString defaultExtension;
    int filterIndex = 0;
    bool open = true;
};
bool runBrushFileDialog(const ZnBrushFileQuestion& question, kyString::IString& path);
