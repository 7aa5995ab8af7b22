/*
 * Finds resources by walking the parsed entries of registered packs and returns pointers straight
 * into them. An HRSRC is the address of a PackEntry, and LoadResource turns it into the address of
 * the entry's bytes, which LockResource passes through. The program's packs are only ever added,
 * while a pack opened from a file lives until releaseResourcePack, and every pointer obtained from
 * it ends there. One mutex guards both collections; it is not recursive, so LoadStringW calls the
 * public functions without holding it.
 */
#include "platform/w32/core/resource_loader.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/handles.h"
#include "platform/w32/core/process.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/resources/resource_pack.h"

#include "foundation/strings/text_conversion.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace w32 {
namespace {

// Pack files are refused above this size before anything is read.
constexpr std::streamoff kMaxPackFile = std::streamoff(1) << 30;

struct Pack {
    // The entries point into these bytes, so the vector must not be resized or changed once they
    // have been read.
    std::vector<std::uint8_t> owned;  // empty for the program's own pack
    std::vector<PackEntry> entries;
};

struct Registry {
    std::mutex mutex;
    // Packs are held by pointer so that entries already handed out as HRSRC stay in place when
    // this vector grows.
    std::vector<std::unique_ptr<Pack>> program;
    HandleTable files{HandleType::ResourcePack};
};

Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

// Folds ASCII letters only; accented letters must match exactly.
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool nameMatches(const ResourceName& name, LPCWSTR wanted)
{
    // Has to come first: a small number in place of a pointer must not be dereferenced by the
    // tests below.
    if (IS_INTRESOURCE(wanted))
        return name.text.empty() && name.id == static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(wanted));
    if (wanted[0] == u'#') {
        unsigned id = 0;
        const char16_t* c = wanted + 1;
        // Stopping once id passes 0xFFFF keeps a long run of digits from overflowing. The digits
        // must reach the end of the text, so "#41" means 41, while "#4x" and a bare "#" match
        // nothing.
        for (; *c >= u'0' && *c <= u'9' && id <= 0xFFFF; ++c)
            id = id * 10 + static_cast<unsigned>(*c - u'0');
        return *c == 0 && c != wanted + 1 && name.text.empty() && name.id == id;
    }
    std::size_t i = 0;
    for (; wanted[i] && i < name.text.size(); ++i)
        if (upper(wanted[i]) != upper(name.text[i]))
            return false;
    // Both texts must end together, or "brush" would match a longer name that starts with it.
    return !wanted[i] && i == name.text.size();
}

// The caller holds the registry's mutex. A table library such as User32.dll is neither the program
// nor a pack, so it gives an empty list.
std::vector<const Pack*> packsOf(Registry& r, HMODULE module)
{
    std::vector<const Pack*> packs;
    if (!module || module == GetModuleHandleW(nullptr)) {
        for (const auto& pack : r.program)
            packs.push_back(pack.get());
    } else if (const void* pack = r.files.find(fromHandle(module)))
        packs.push_back(static_cast<const Pack*>(pack));
    return packs;
}

const PackEntry* find(HMODULE module, LPCWSTR type, LPCWSTR name, int language)
{
    if (!type || !name)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const PackEntry* anyLanguage = nullptr;
    for (const Pack* pack : packsOf(r, module))
        for (const PackEntry& entry : pack->entries)
            if (nameMatches(entry.type, type) && nameMatches(entry.name, name)) {
                // A negative language accepts the first match. Otherwise an exact match wins even
                // if it comes later, and the first entry in another language is kept as the
                // fallback.
                if (language < 0 || entry.language == language)
                    return &entry;
                if (!anyLanguage)
                    anyLanguage = &entry;
            }
    return anyLanguage;
}

std::string utf8Path(LPCWSTR name)
{
    const unsigned length = kyString::wideToUTF8(name, -1, nullptr, 0, nullptr);
    std::string path(length, '\0');
    if (length)
        kyString::wideToUTF8(name, -1, &path[0], length + 1, nullptr);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

}  // namespace

void registerProgramResources(const unsigned char* bytes, std::size_t size)
{
    auto pack = std::make_unique<Pack>();
    // Parsing happens before the lock is taken, and a pack that fails is dropped before it can be
    // seen by a lookup.
    if (!readResourcePack(bytes, size, pack->entries))
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.program.push_back(std::move(pack));
}

HMODULE LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags)
{
    if (!(flags & LOAD_LIBRARY_AS_DATAFILE) || file)
        return file ? nullptr : LoadLibraryW(name);
    if (!name) {
        detail::setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto pack = std::make_unique<Pack>();
    std::ifstream in(utf8Path(name), std::ios::binary | std::ios::ate);
    // The file was opened at its end, so tellg gives its size; -1 stands for a file that did not
    // open and is refused below.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || size > kMaxPackFile) {
        detail::setLastErrorCode(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    pack->owned.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(pack->owned.data()), size) ||
        !readResourcePack(pack->owned.data(), pack->owned.size(), pack->entries)) {
        detail::setLastErrorCode(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The table now holds the only pointer to the pack, and releaseResourcePack deletes it.
    return toHandle<HMODULE>(r.files.add(pack.release()));
}

bool releaseResourcePack(HMODULE module)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Pack* pack = static_cast<Pack*>(r.files.find(fromHandle(module)));
    if (!pack)
        return false;
    r.files.remove(fromHandle(module));
    delete pack;
    return true;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    // The public order is name then type; find takes the type first.
    return reinterpret_cast<HRSRC>(const_cast<PackEntry*>(find(module, type, name, -1)));
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language)
{
    return reinterpret_cast<HRSRC>(const_cast<PackEntry*>(find(module, type, name, language)));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource)
        return nullptr;
    return const_cast<std::uint8_t*>(reinterpret_cast<const PackEntry*>(resource)->data);
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? reinterpret_cast<const PackEntry*>(resource)->size : 0;
}

void* LockResource(HGLOBAL loaded) { return loaded; }

// FALSE is this call's success value in Win32; there is nothing to free.
BOOL FreeResource(HGLOBAL) { return FALSE; }

std::size_t detail::resourceBytesFrom(const void* at)
{
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::size_t found = 0;
    auto search = [&](const Pack* pack) {
        for (const PackEntry& entry : pack->entries) {
            const auto start = reinterpret_cast<std::uintptr_t>(entry.data);
            // The end is exclusive. An address 10 bytes into a 40-byte resource gives 30.
            if (!found && address >= start && address < start + entry.size)
                found = static_cast<std::size_t>(start + entry.size - address);
        }
    };
    for (const auto& pack : r.program)
        search(pack.get());
    r.files.forEach([&](void* pack) { search(static_cast<const Pack*>(pack)); });
    return found;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size)
{
    if (!buffer || size < 0)
        return 0;
    // Strings are stored in blocks of 16, numbered from 1. String 40 is in block 40 / 16 + 1 = 3,
    // at place 40 & 15 = 8.
    const HRSRC block = FindResourceW(instance, MAKEINTRESOURCEW((id & 0xFFFF) / 16 + 1), RT_STRING);
    const std::uint8_t* at = static_cast<const std::uint8_t*>(LoadResource(instance, block));
    const std::uint8_t* end = at + SizeofResource(instance, block);
    // Skip the counted texts before ours, checking each count against the block.
    std::size_t length = 0;
    // Each text is a 16-bit count, low byte first, followed by that many UTF-16 units; an unused
    // place is a count of 0. A missing block leaves `at` null and the loop does not run.
    for (UINT i = 0; at; ++i) {
        if (end - at < 2) {
            at = nullptr;
            break;
        }
        length = static_cast<std::size_t>(at[0] | (at[1] << 8));
        // Checked before the place is compared, so the wanted text's own count is verified too.
        if (static_cast<std::size_t>(end - at - 2) < 2 * length)
            at = nullptr;
        else if (i == (id & 15))
            break;
        else
            at += 2 + 2 * length;
    }
    if (!at || length == 0) {
        if (size > 0)
            buffer[0] = 0;
        return 0;
    }
    const char16_t* text = reinterpret_cast<const char16_t*>(at + 2);
    if (size == 0) {
        *reinterpret_cast<const char16_t**>(buffer) = text;
        return static_cast<int>(length);
    }
    // One unit is kept for the terminator: "Seven" into 4 units copies 3. With size 1 only the
    // terminator is written and the result is 0.
    const std::size_t copied = std::min(length, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, 2 * copied);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

}  // namespace w32
