/*
 * Finds the program's resources, with a loaded language pack taking precedence over the program
 * module, and for DATA resources the compiled-in tables as a last resort. Raw bytes travel in a
 * global block that is locked once; pictures and texts are decoded from it and the block is
 * released. Decoded pictures and parsed string tables are cached by name, so loading another pack
 * has to drop both. String lookups end in a fallback text when the key is missing.
 */
#include "services/resources/resource_manager.h"

#include "foundation/log/log_channels.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/core/process.h"
#include "platform/w32/menus/menus.h"
#include "platform/w32/window/icons.h"
#include "services/resources/data_resources.h"
#include "services/resources/resource_text.h"

#include <cstring>
#include <string>

namespace {

const char16_t* const kDataType = u"DATA";
const char16_t* const kDefaultTable = u"Localizable";

void releaseBlock(w32::HGLOBAL block)
{
    w32::GlobalUnlock(block);
    w32::GlobalFree(block);
}

}  // namespace

kyResourceManager* kyResourceManager::s_instance = nullptr;

kyResourceManager* kyResourceManager::createInstance()
{
    // Built on the first call and destroyed at process exit; later calls return the same manager.
    static kyWinResourceManager manager;
    s_instance = &manager;
    return s_instance;
}

kyWinResourceManager::~kyWinResourceManager()
{
    unloadResourceDll();
    clearStringTables();
}

bool kyWinResourceManager::findResource(const char16_t* name, const char16_t* type, w32::HMODULE& module,
                                        w32::HRSRC& resource) const
{
    if (!name || !type)
        return false;
    // The pack is asked first, so its version of a resource hides the program's.
    for (w32::HMODULE candidate : {m_language, m_program}) {
        // A null module is not passed on, because FindResourceW would take it to mean the
        // executable rather than no pack.
        if (candidate == m_language && !m_language)
            continue;
        if (w32::HRSRC found = w32::FindResourceW(candidate, name, type)) {
            module = candidate;
            resource = found;
            return true;
        }
    }
    module = nullptr;
    return false;
}

w32::HGLOBAL kyWinResourceManager::dataBlock(const char16_t* name) const
{
    w32::HMODULE module = nullptr;
    w32::HRSRC resource = nullptr;
    // Only a name found in neither module reaches the compiled-in tables; a resource that is found
    // but empty gives null below.
    if (!findResource(name, kDataType, module, resource))
        return loadResourceToGlobal(nullptr, name, kDataType);
    const w32::DWORD size = w32::SizeofResource(module, resource);
    // These bytes belong to the module and go away when it is unloaded, hence the copy into a
    // block of its own.
    const void* bytes = w32::LockResource(w32::LoadResource(module, resource));
    if (size == 0 || !bytes)
        return nullptr;
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    // The block is returned still locked, like one from loadResourceToGlobal, so releaseBlock fits
    // both.
    std::memcpy(w32::GlobalLock(block), bytes, size);
    return block;
}

// The cache owns the result: callers must not delete it, nor hold it across a change of pack or
// program module, which clears the cache.
Gdiplus::Bitmap* kyWinResourceManager::decodedPicture(const char16_t* name)
{
    if (!name)
        return nullptr;
    const kyString::IString key(name);
    const auto kept = m_pictures.find(key);
    if (kept != m_pictures.end()) {
        // Reading the status clears what a failed lock of an earlier use
        // left there.
        kept->second->GetLastStatus();
        return kept->second.get();
    }
    w32::HGLOBAL block = dataBlock(name);
    if (!block)
        return nullptr;
    std::string error;
    std::unique_ptr<Gdiplus::Bitmap> decoded(decodedImageFromGlobal(block, &error));
    releaseBlock(block);
    // A failure is not cached, so each further request tries again and logs again.
    if (!decoded) {
        kyLog::printf("Resources", "the picture %s could not be decoded: %s", key.asUTF8(), error.c_str());
        return nullptr;
    }
    return m_pictures.emplace(key, std::move(decoded)).first->second.get();
}

ilImage* kyWinResourceManager::loadImage(const char16_t* name) { return ilImageFromDecoded(decodedPicture(name)); }

Gdiplus::Bitmap* kyWinResourceManager::loadGdiplusImage(const char16_t* name)
{
    // Callers get their own copy, so they can delete or draw on it without touching the cached
    // picture.
    return gdiplusImageCopy(decodedPicture(name));
}

w32::HBITMAP kyWinResourceManager::loadBitmap(const char16_t* name)
{
    Gdiplus::Bitmap* bitmap = loadGdiplusImage(name);
    // A missing picture passes through here as null, and deleting null does nothing.
    w32::HBITMAP result = gdiplusBitmapToHBITMAP(bitmap);
    delete bitmap;
    return result;
}

kyString::IString kyWinResourceManager::loadText(const char16_t* name)
{
    w32::HGLOBAL block = dataBlock(name);
    if (!block)
        return kyString::IString();
    // This is a second lock on top of the one dataBlock left. The unlock below takes the count
    // from 2 to 1, and releaseBlock takes it to 0 before freeing.
    const kyString::IString text =
        decodeResourceText(static_cast<const unsigned char*>(w32::GlobalLock(block)), w32::GlobalSize(block));
    w32::GlobalUnlock(block);
    releaseBlock(block);
    return text;
}

template <typename Handle>
Handle kyWinResourceManager::packThenProgram(Handle (*load)(w32::HINSTANCE, const char16_t*),
                                             const char16_t* name) const
{
    // Falls through to the program when there is no pack or the pack lacks the item.
    if (m_language)
        if (Handle found = load(m_language, name))
            return found;
    return load(m_program, name);
}

w32::HACCEL kyWinResourceManager::loadAccelerators(const char16_t* name)
{
    return packThenProgram(w32::LoadAcceleratorsW, name);
}

w32::HCURSOR kyWinResourceManager::loadCursor(const char16_t* name) { return packThenProgram(w32::LoadCursorW, name); }

w32::HMENU kyWinResourceManager::loadMenu(const char16_t* name) { return packThenProgram(w32::LoadMenuW, name); }

const void* kyWinResourceManager::loadDialogTemplate(const char16_t* id)
{
    w32::HMODULE module = nullptr;
    w32::HRSRC resource = nullptr;
    if (!findResource(id, w32::RT_DIALOG, module, resource))
        return nullptr;
    // Points into the module's own memory: the caller frees nothing, and the template is valid
    // only while that module stays loaded.
    return w32::LockResource(w32::LoadResource(module, resource));
}

w32::HWND kyWinResourceManager::createDialog(const char16_t* id, w32::HWND parent, w32::DLGPROC procedure,
                                             w32::LPARAM initParam)
{
    const void* dialogTemplate = loadDialogTemplate(id);
    if (!dialogTemplate)
        return nullptr;
    // The instance is the program even when the template came from the pack, which is mapped as
    // data only and has no code to run.
    return w32::CreateDialogIndirectParamW(m_program, static_cast<const w32::DLGTEMPLATE*>(dialogTemplate), parent,
                                           procedure, initParam);
}

w32::INT_PTR kyWinResourceManager::runDialog(const char16_t* id, w32::HWND parent, w32::DLGPROC procedure,
                                             w32::LPARAM initParam)
{
    const void* dialogTemplate = loadDialogTemplate(id);
    // The dialog call also returns -1 when it fails, so callers have a single value to test.
    if (!dialogTemplate)
        return -1;
    return w32::DialogBoxIndirectParamW(m_program, static_cast<const w32::DLGTEMPLATE*>(dialogTemplate), parent,
                                        procedure, initParam);
}

const kyStringTable& kyWinResourceManager::stringTable(const kyString::IString& table)
{
    auto found = m_tables.find(table);
    if (found != m_tables.end())
        return *found->second;
    // Each table sits in its own allocation, so its address does not depend on how the map stores
    // its entries. An empty result is cached too, and a missing table is therefore loaded only
    // once.
    auto parsed = std::make_unique<kyStringTable>();
    kyString::IString resourceName(table);
    // The default table "Localizable" is read from the resource "Localizable.strings".
    resourceName.append(u".strings");
    // The result does not matter: a bad table is as good as none.
    parseStringsFile(loadText(resourceName.c_str()), *parsed);
    return *m_tables.emplace(table, std::move(parsed)).first->second;
}

bool kyWinResourceManager::lookupString(const kyString::IString& table, const kyString::IString& key,
                                        kyString::IString& text)
{
    const kyStringTable& strings = stringTable(table);
    auto found = strings.find(key);
    // On a miss the caller's text is left as it was.
    if (found == strings.end())
        return false;
    text = found->second;
    return true;
}

kyString::IString kyWinResourceManager::localizedString(const kyString::IString& key)
{
    return localizedStringFromTable(key, kDefaultTable);
}

kyString::IString kyWinResourceManager::localizedStringOr(const kyString::IString& key,
                                                          const kyString::IString& fallback)
{
    return localizedStringFromTableOr(key, kDefaultTable, fallback);
}

kyString::IString kyWinResourceManager::localizedStringFromTable(const kyString::IString& key,
                                                                 const kyString::IString& table)
{
    // The key doubles as the fallback, so an untranslated text shows up as its key.
    return localizedStringFromTableOr(key, table, key);
}

kyString::IString kyWinResourceManager::localizedStringFromTableOr(const kyString::IString& key,
                                                                   const kyString::IString& table,
                                                                   const kyString::IString& fallback)
{
    kyString::IString text;
    // The fallback covers only a missing key; an entry translated to an empty text is returned
    // empty.
    return lookupString(table, key, text) ? text : fallback;
}

void kyWinResourceManager::setProgramModule(w32::HINSTANCE module)
{
    m_program = module;
    // Cached pictures may have come from the previous module.
    m_pictures.clear();
}

bool kyWinResourceManager::loadResourceDll(const kyString::IString& path)
{
    unloadResourceDll();
    clearStringTables();
    // Needed even after the unload above, which returns early when there was no pack: pictures
    // cached from the program would otherwise hide the new pack's versions.
    m_pictures.clear();
    // If this fails, m_language is null and lookups go to the program alone; the previous pack is
    // not restored.
    m_language = w32::LoadLibraryExW(path.c_str(), nullptr, w32::LOAD_LIBRARY_AS_DATAFILE);
    return m_language != nullptr;
}

void kyWinResourceManager::unloadResourceDll()
{
    if (!m_language)
        return;
    w32::FreeLibrary(m_language);
    // Clearing the handle makes a second call harmless and takes the pack out of the search.
    m_language = nullptr;
    // The pack's pictures went with it.
    m_pictures.clear();
}
