#pragma once
// kyResourceManager: the one place the program fetches its texts, pictures
// and templates from. kyWinResourceManager looks in the loaded language pack
// first and then in the program's own resources, so a translation carries
// only what it changes. Texts are translated through ".strings" tables whose
// keys are the English texts; a key no table translates is shown as it is.
// Used from the interface thread only; it keeps no lock.
#include "foundation/strings/istring.h"
#include "platform/w32/core/resource_loader.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/gdi/gdi_types.h"
#include "platform/w32/input/accelerators.h"
#include "services/resources/strings_file.h"

#include <cstddef>
#include <map>
#include <memory>

class ilImage;
namespace Gdiplus {
class Bitmap;
}

class kyResourceManager {
public:
    virtual ~kyResourceManager() = default;
    // A new image of the DATA resource, or null.
    virtual ilImage* loadImage(const char16_t* name) = 0;
    // The DATA resource decoded as text; empty when missing.
    virtual kyString::IString loadText(const char16_t* name) = 0;
    virtual kyString::IString localizedString(const kyString::IString& key) = 0;
    virtual kyString::IString localizedStringOr(const kyString::IString& key, const kyString::IString& fallback) = 0;
    virtual kyString::IString localizedStringFromTable(const kyString::IString& key,
                                                       const kyString::IString& table) = 0;
    virtual kyString::IString localizedStringFromTableOr(const kyString::IString& key, const kyString::IString& table,
                                                         const kyString::IString& fallback) = 0;

    // The process-wide manager, or null before createInstance.
    static kyResourceManager* instance() { return s_instance; }
    // Builds the process-wide kyWinResourceManager on first use.
    static kyResourceManager* createInstance();

    // Callers that build pictures read it: 1 while double-resolution
    // pictures are wanted, else 0.
    void setScaleMode(int mode) { m_scaleMode = mode; }
    int scaleMode() const { return m_scaleMode; }

private:
    static kyResourceManager* s_instance;
    int m_scaleMode = 0;
};

class kyWinResourceManager : public kyResourceManager {
public:
    kyWinResourceManager() = default;
    ~kyWinResourceManager() override;
    kyWinResourceManager(const kyWinResourceManager&) = delete;
    kyWinResourceManager& operator=(const kyWinResourceManager&) = delete;

    ilImage* loadImage(const char16_t* name) override;
    kyString::IString loadText(const char16_t* name) override;
    kyString::IString localizedString(const kyString::IString& key) override;
    kyString::IString localizedStringOr(const kyString::IString& key, const kyString::IString& fallback) override;
    kyString::IString localizedStringFromTable(const kyString::IString& key, const kyString::IString& table) override;
    kyString::IString localizedStringFromTableOr(const kyString::IString& key, const kyString::IString& table,
                                                 const kyString::IString& fallback) override;

    // Each picture is decoded once and kept, by its name, while the same
    // pack and program are in use; a new image or bitmap is made from that
    // picture at each call. A picture that does not decode is logged on the
    // "Resources" channel and kept as nothing: every call tries it again.

    // A new 32-bit ARGB bitmap of the DATA resource, or null; the caller
    // deletes it.
    Gdiplus::Bitmap* loadGdiplusImage(const char16_t* name);
    // A new bitmap of the DATA resource, or null; the caller deletes it.
    w32::HBITMAP loadBitmap(const char16_t* name);
    // Accelerators, cursors and menus: the language pack first, then the
    // program; null when neither has it.
    w32::HACCEL loadAccelerators(const char16_t* name);
    w32::HCURSOR loadCursor(const char16_t* name);
    w32::HMENU loadMenu(const char16_t* name);
    // The dialog template's bytes, or null.
    const void* loadDialogTemplate(const char16_t* id);
    // Dialogs from the template loadDialogTemplate finds. Controls, icons and
    // classes always resolve against the program, whichever module held the
    // template. Null, or -1 for runDialog, when there is no template.
    w32::HWND createDialog(const char16_t* id, w32::HWND parent, w32::DLGPROC procedure, w32::LPARAM initParam);
    w32::INT_PTR runDialog(const char16_t* id, w32::HWND parent, w32::DLGPROC procedure, w32::LPARAM initParam);

    // The language pack first, then the program; on failure the module is
    // null.
    bool findResource(const char16_t* name, const char16_t* type, w32::HMODULE& module, w32::HRSRC& resource) const;

    bool lookupString(const kyString::IString& table, const kyString::IString& key, kyString::IString& text);
    // The cached table, read and parsed on first use. A missing or malformed
    // table stays cached as an empty one until the cache is cleared.
    const kyStringTable& stringTable(const kyString::IString& table);
    void clearStringTables() { m_tables.clear(); }

    // Frees the current pack and the string tables, then opens the pack at
    // the path; false when it does not open (the program's own resources
    // remain).
    bool loadResourceDll(const kyString::IString& path);
    // Frees the pack; the cached tables stay.
    void unloadResourceDll();

    void setProgramModule(w32::HINSTANCE module);
    w32::HINSTANCE programModule() const { return m_program; }
    w32::HMODULE languageModule() const { return m_language; }
    // How many pictures are kept decoded.
    std::size_t decodedPictureCount() const { return m_pictures.size(); }

private:
    // A movable copy of the DATA resource (also the program's compiled-in
    // data tables), or null.
    w32::HGLOBAL dataBlock(const char16_t* name) const;
    // The kept picture of the DATA resource, decoded on first use; null
    // when it is missing or does not decode.
    Gdiplus::Bitmap* decodedPicture(const char16_t* name);
    template <typename Handle>
    Handle packThenProgram(Handle (*load)(w32::HINSTANCE, const char16_t*), const char16_t* name) const;

    w32::HINSTANCE m_program = nullptr;
    w32::HMODULE m_language = nullptr;
    std::map<kyString::IString, std::unique_ptr<kyStringTable>> m_tables;
    std::map<kyString::IString, std::unique_ptr<Gdiplus::Bitmap>> m_pictures;
};
