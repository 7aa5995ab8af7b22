/*
 * Keeps accelerator tables behind handles and turns matching key messages into WM_COMMAND. Tables
 * from resources are unpacked and then pass through CreateAcceleratorTableW, so both ways in share
 * its limits and its clean-up of flags. One process-wide registry owns the tables from creation
 * until DestroyAcceleratorTable, and its mutex is held whenever a table found there is read or
 * freed. TranslateAcceleratorW lets go of that mutex before it calls into the window.
 */
#include "platform/w32/input/accelerators.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/handles.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/core/resource_loader.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace w32 {
namespace {

// Marks the last entry in resource data; it is stripped from stored tables.
constexpr BYTE kLastEntry = 0x80;
constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;
// A table never holds more entries than a resource entry can.
constexpr int kMaxEntries = 0x8000;

struct Registry {
    std::mutex mutex;
    HandleTable tables{HandleType::AcceleratorTable};
};

// Allocated once and never deleted, so calls made while other statics are being destroyed still
// find it.
Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

using Table = std::vector<ACCEL>;

// GetKeyState is negative while a key is down; VK_MENU is Alt.
BYTE pressedModifiers()
{
    BYTE held = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        held |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        held |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0)
        held |= FALT;
    return held;
}

bool matches(const ACCEL& entry, const MSG& message)
{
    const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    // Modifiers must be equal, not just included: a Ctrl entry (0x08) does not match Ctrl+Shift
    // (0x0C). FNOINVERT is outside the mask and has no say.
    if (entry.fVirt & FVIRTKEY)
        return keyDown && entry.key == (message.wParam & 0xFF) && (entry.fVirt & kModifiers) == pressedModifiers();
    // Character entries: Alt ones come as system characters.
    const UINT wanted = (entry.fVirt & FALT) ? WM_SYSCHAR : WM_CHAR;
    return message.message == wanted && entry.key == message.wParam;
}

}  // namespace

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count)
{
    if (!entries || count <= 0 || count > kMaxEntries)
        return nullptr;
    auto* table = new Table(entries, entries + count);
    // A flag byte of 0x89 is stored as 0x09, so CopyAcceleratorTableW never hands the mark out.
    for (ACCEL& entry : *table)
        entry.fVirt &= static_cast<BYTE>(~kLastEntry);
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return toHandle<HACCEL>(r.tables.add(table));
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name)
{
    const HRSRC found = FindResourceW(instance, name, RT_ACCELERATOR);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found);
    // Eight bytes an entry: flags, key, command, padding; the flags of the
    // last entry carry a mark, and nothing past it is read.
    std::vector<ACCEL> entries;
    // An incomplete entry at the end is ignored. Null bytes leave the list empty, and the count of
    // 0 then makes the creation below answer null.
    for (DWORD at = 0; bytes && at + 8 <= size; at += 8) {
        entries.push_back({bytes[at], static_cast<WORD>(bytes[at + 2] | (bytes[at + 3] << 8)),
                           static_cast<WORD>(bytes[at + 4] | (bytes[at + 5] << 8))});
        if (bytes[at] & kLastEntry)
            break;
    }
    return CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* table = static_cast<Table*>(r.tables.find(fromHandle(handle)));
    if (!table)
        return FALSE;
    // The handle goes before the memory, under one lock, so no other call can find a freed table.
    r.tables.remove(fromHandle(handle));
    delete table;
    return TRUE;
}

int CopyAcceleratorTableW(HACCEL handle, ACCEL* entries, int count)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto* table = static_cast<const Table*>(r.tables.find(fromHandle(handle)));
    if (!table)
        return 0;
    if (!entries)
        return static_cast<int>(table->size());
    // For a table of 5, a count of 10 copies 5, and a negative count copies none.
    const int copied = std::min(std::max(count, 0), static_cast<int>(table->size()));
    std::copy(table->begin(), table->begin() + copied, entries);
    return copied;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL handle, const MSG* message)
{
    if (!hwnd || !message)
        return 0;
    WORD command = 0;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto* table = static_cast<const Table*>(r.tables.find(fromHandle(handle)));
        if (!table)
            return 0;
        // The first match wins when entries name the same key.
        const auto found =
            std::find_if(table->begin(), table->end(), [&](const ACCEL& e) { return matches(e, *message); });
        if (found == table->end())
            return 0;
        command = found->cmd;
    }
    // Sent with the mutex free: it is not recursive, and a window procedure that used an
    // accelerator table here would otherwise deadlock.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}

}  // namespace w32
