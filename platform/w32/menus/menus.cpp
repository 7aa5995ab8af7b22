/*
 * Keeps menus as trees of items in a handle table and builds the Win32 menu calls on top of it. A
 * sub-menu is not nested in its parent: the item stores its handle, which is looked up again when
 * needed. Calls that read or change one item take the registry lock, find the item with locate()
 * and work on it in place. Resource templates become menus through the same public calls. Tracking
 * a pop-up either asks an installed chooser, whose command walkToCommand() checks and announces,
 * or runs the interactive loop; both happen after the lock is released, so window procedures may
 * call back into the menu functions.
 */
#include "platform/w32/menus/menus.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/handles.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/core/resource_loader.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/menus/menu_choice.h"
#include "platform/w32/menus/menu_tracking.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace w32 {
namespace {

// Serves as the answer for "no such item" and, as a position, for "at the end".
constexpr UINT kNoItem = 0xFFFFFFFF;
// The bits of a flags argument that are stored as an item's state. Position, pop-up and separator
// bits are dropped by this mask, so they can't leak into what GetMenuState reports.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

struct Item {
    UINT type = MFT_STRING;  // MFT_STRING, MFT_SEPARATOR, MFT_RADIOCHECK
    UINT state = 0;          // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
    UINT id = 0;
    // A handle, not a pointer: destroying the parent destroys this menu too, while RemoveMenu
    // hands it back to the caller.
    HMENU submenu = nullptr;
    // The program's own value, set and read through MIIM_DATA; ModifyMenuW resets it to 0 because
    // it builds a new item.
    UINT_PTR data = 0;
    std::u16string text;
};

struct Menu {
    bool popup = false;
    std::vector<Item> items;
};

struct MenuRegistry {
    // Recursive because the calls nest: InsertMenuItemW holds it while it calls SetMenuItemInfoW,
    // which locks again.
    std::recursive_mutex mutex;
    HandleTable menus{HandleType::Menu};
    // While this is empty, TrackPopupMenuEx runs the interactive loop.
    detail::MenuChooser chooser;
};

MenuRegistry& registry()
{
    // Never deleted, so menu calls made from destructors of static objects at exit still find a
    // live registry.
    static MenuRegistry* instance = new MenuRegistry;
    return *instance;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Call with the registry locked, and drop the pointer before unlocking: another thread may destroy
// the menu afterwards.
Menu* findMenu(HMENU menu) { return static_cast<Menu*>(registry().menus.find(fromHandle(menu))); }

HMENU addMenu(bool popup)
{
    Lock lock(registry().mutex);
    return toHandle<HMENU>(registry().menus.add(new Menu{popup, {}}));
}

void destroyLocked(HMENU handle)
{
    Menu* menu = findMenu(handle);
    if (!menu)
        return;
    // The handle leaves the table before the sub-menus are visited, so a menu that is reached a
    // second time is no longer found and isn't deleted twice.
    registry().menus.remove(fromHandle(handle));
    for (const Item& item : menu->items)
        destroyLocked(item.submenu);
    delete menu;
}

// Where an item lives: its menu and index.
struct Place {
    // Valid only under the lock and until the menu's items are inserted or erased, since the index
    // would then name another item.
    Menu* menu = nullptr;
    std::size_t index = 0;
    Item& item() const { return menu->items[index]; }
};

// By position in this menu, or by command anywhere below it.
bool locate(HMENU handle, UINT item, bool byPosition, Place* place)
{
    Menu* menu = findMenu(handle);
    if (!menu)
        return false;
    // A position counts in this menu alone; sub-menus are not entered.
    if (byPosition) {
        if (item >= menu->items.size())
            return false;
        *place = Place{menu, item};
        return true;
    }
    // Depth first, in item order, and the first match wins: with a sub-menu holding commands 1 and
    // 2 placed before a plain item of id 2, command 2 finds the one in the sub-menu. Items with a
    // sub-menu are skipped by id here, and separators never match. `place` is written only on
    // success.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const Item& candidate = menu->items[i];
        if (candidate.submenu) {
            if (locate(candidate.submenu, item, false, place))
                return true;
        } else if (candidate.id == item && candidate.type != MFT_SEPARATOR) {
            *place = Place{menu, i};
            return true;
        }
    }
    // A sub-menu's own item answers to the sub-menu's handle as its id.
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (menu->items[i].submenu && reinterpret_cast<UINT_PTR>(menu->items[i].submenu) == item) {
            *place = Place{menu, i};
            return true;
        }
    return false;
}

// An item from the flags of AppendMenuW and friends.
bool itemFromFlags(UINT flags, UINT_PTR idOrMenu, LPCWSTR text, Item* item)
{
    *item = Item{};
    // Starting from a blank item means that flags not passed are cleared: ModifyMenuW without
    // MF_CHECKED removes the check mark.
    item->state = flags & kStateFlags;
    // A separator ignores the id and text passed with it.
    if (flags & MF_SEPARATOR) {
        item->type = MFT_SEPARATOR;
        return true;
    }
    if (flags & MF_POPUP) {
        // With MF_POPUP the argument is a handle, and one that names no menu makes the whole call
        // fail before the caller's menu is touched.
        item->submenu = reinterpret_cast<HMENU>(idOrMenu);
        Menu* sub = findMenu(item->submenu);
        if (!sub)
            return false;
        sub->popup = true;
    } else
        item->id = static_cast<UINT>(idOrMenu);
    if (text)
        item->text = text;
    return true;
}

// Lets a call set the last error and return FALSE in one statement.
BOOL failed(DWORD code = ERROR_INVALID_PARAMETER)
{
    detail::setLastErrorCode(code);
    return FALSE;
}

BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroySubmenu)
{
    Lock lock(registry().mutex);
    Place place;
    if (!locate(menu, position, flags & MF_BYPOSITION, &place))
        return failed(ERROR_NOT_FOUND);
    // Read before the erase, which destroys the item and leaves `place` pointing at its successor
    // or past the end.
    const HMENU sub = place.item().submenu;
    place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
    if (destroySubmenu)
        destroyLocked(sub);
    return TRUE;
}

// Reads a template: counted flags, the id unless a pop-up, the text; the
// last item of each level carries the end flag.
class TemplateReader {
public:
    TemplateReader(const std::uint8_t* bytes, std::size_t size) : m_at(bytes), m_left(size) {}

    // Returns the complete menu or null, never a partly read one. The header is a version word,
    // which must be 0, and the count of further header bytes to skip before the first item.
    HMENU read()
    {
        WORD version = 0;
        WORD headerSize = 0;
        if (!word(&version) || !word(&headerSize) || version != 0 || headerSize > m_left)
            return nullptr;
        m_at += headerSize;
        m_left -= headerSize;
        const HMENU menu = CreateMenu();
        // Sub-menus already appended hang below this root, so destroying it takes them along.
        if (!items(menu, 0)) {
            DestroyMenu(menu);
            return nullptr;
        }
        return menu;
    }

private:
    // The same bit as MF_HILITE, so it has to be masked out of the flags before they become an
    // item's state; otherwise the last item of each level would be stored as highlighted.
    static constexpr WORD kEnd = 0x0080;
    // The root is level 0, so up to 17 nested levels are read. The limit bounds the recursion,
    // whose depth the template's data decides.
    static constexpr int kMaxDepth = 16;

    bool word(WORD* value)
    {
        // Each read of the template goes through this check, so data that is cut short ends in
        // failure and not in a read past its end. Words are little-endian and need not be aligned.
        if (m_left < 2)
            return false;
        *value = static_cast<WORD>(m_at[0] | (m_at[1] << 8));
        m_at += 2;
        m_left -= 2;
        return true;
    }

    bool text(std::u16string* out)
    {
        // The terminating NUL is consumed but not stored, which leaves the reader at the next
        // item.
        for (WORD c = 0;;) {
            if (!word(&c))
                return false;
            if (!c)
                return true;
            out->push_back(static_cast<char16_t>(c));
        }
    }

    bool items(HMENU menu, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        // `flags` belongs to this call, so a nested level's end flag doesn't end this one. An
        // entry of 0x0090 is a pop-up (0x10) that is also the last of its level (0x80): its
        // sub-menu is read in full, then `continue` tests the flag and the loop stops.
        for (WORD flags = 0; !(flags & kEnd);) {
            WORD id = 0;
            std::u16string label;
            if (!word(&flags))
                return false;
            if (flags & MF_POPUP) {
                const HMENU sub = CreatePopupMenu();
                // The sub-menu is appended before its own items are read, so a failure further
                // down still leaves it reachable from the root that read() destroys. A pop-up
                // entry has no id word; its text follows the flags directly.
                if (!text(&label) ||
                    !AppendMenuW(menu, (flags & kStateFlags & ~kEnd) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                                 label.c_str()) ||
                    !items(sub, depth + 1))
                    return false;
                continue;
            }
            if (!word(&id) || !text(&label))
                return false;
            // A separator has no flag of its own in a template: it is an entry with id 0, no text
            // and no flag but the end flag. A last item with flags 0x0088 is no separator; it is
            // added with 0x0008, checked.
            const bool separator = id == 0 && label.empty() && !(flags & ~kEnd);
            AppendMenuW(menu, separator ? MF_SEPARATOR : (flags & kStateFlags & ~kEnd), id, label.c_str());
        }
        return true;
    }

    // The next unread byte and the number of bytes after it; they move together.
    const std::uint8_t* m_at;
    std::size_t m_left;
};

// Checks the window before each message, because the handler of the previous one may have
// destroyed it.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsWindow(hwnd) ? SendMessageW(hwnd, message, wParam, lParam) : 0;
}

// The pop-ups from `menu` down to the one that holds the command, and
// whether every item on the way is enabled.
bool pathTo(HMENU menu, UINT command, std::vector<std::pair<HMENU, UINT>>* path, bool* enabled)
{
    // Call with the registry locked.
    Menu* m = findMenu(menu);
    if (!m)
        return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const Item& item = m->items[i];
        const bool usable = !(item.state & (MF_GRAYED | MF_DISABLED));
        if (item.submenu) {
            // Each step is a sub-menu and its position in its parent, the pair WM_INITMENUPOPUP
            // reports. It is pushed on trial and popped again when the command isn't below it.
            path->push_back({item.submenu, static_cast<UINT>(i)});
            // The command's own item sets `enabled`, and each level then narrows it on the way
            // back up: an enabled command inside a greyed sub-menu counts as disabled.
            if (pathTo(item.submenu, command, path, enabled)) {
                *enabled = *enabled && usable;
                return true;
            }
            path->pop_back();
        } else if (item.type != MFT_SEPARATOR && item.id == command) {
            *enabled = usable;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace detail {

bool MenuEntry::separator() const { return (type & MFT_SEPARATOR) != 0; }

bool MenuEntry::enabled() const { return !separator() && !(state & (MF_GRAYED | MF_DISABLED)); }

// With no tab, find() gives npos and the whole text is the label. "&Open\tCtrl+O" gives "&Open",
// the '&' still in it, and the shortcut "Ctrl+O".
std::u16string MenuEntry::label() const { return text.substr(0, text.find(u'\t')); }

std::u16string MenuEntry::shortcut() const
{
    const std::size_t tab = text.find(u'\t');
    return tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

char16_t MenuEntry::mnemonic() const
{
    // Stops at the tab, so a '&' in the shortcut doesn't count, and one unit early, so a '&' at
    // the very end has no letter to give. "R&&D &Plan" skips the pair and answers 'p'.
    for (std::size_t i = 0; i + 1 < text.size() && text[i] != u'\t'; ++i) {
        if (text[i] != u'&')
            continue;
        const char16_t next = text[i + 1];
        // Only A to Z are lower-cased; other characters come back as written.
        if (next != u'&')
            return next >= u'A' && next <= u'Z' ? static_cast<char16_t>(next - u'A' + u'a') : next;
        ++i;  // "&&" is a plain '&'
    }
    return 0;
}

std::vector<MenuEntry> menuEntries(HMENU handle)
{
    // An unknown handle gives an empty list, the same as a menu without items.
    Lock lock(registry().mutex);
    std::vector<MenuEntry> entries;
    if (const Menu* menu = findMenu(handle))
        for (const Item& item : menu->items)
            entries.push_back(MenuEntry{item.type, item.state, item.id, item.submenu, item.text});
    return entries;
}

void setMenuChooser(MenuChooser chooser)
{
    Lock lock(registry().mutex);
    registry().chooser = std::move(chooser);
}

UINT walkToCommand(HWND hwnd, HMENU root, UINT command, bool menuBar, bool notify)
{
    std::vector<std::pair<HMENU, UINT>> path;
    bool enabled = true;
    {
        // Held only while the tree is walked: the messages below run window procedures, which may
        // block or change menus.
        Lock lock(registry().mutex);
        // Command 0 means nothing was chosen. The path then stays empty, and only the root is
        // announced.
        if (!command || !pathTo(root, command, &path, &enabled))
            enabled = false;
    }
    // A disabled command still has its pop-ups announced, as if the user had opened them; only the
    // result becomes 0.
    if (notify) {
        send(hwnd, menuBar ? WM_INITMENU : WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(root), 0);
        for (const auto& step : path)
            send(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(step.first), MAKELPARAM(step.second, FALSE));
    }
    return enabled ? command : 0;
}

}  // namespace detail

HMENU CreateMenu() { return addMenu(false); }

HMENU CreatePopupMenu() { return addMenu(true); }

BOOL DestroyMenu(HMENU menu)
{
    Lock lock(registry().mutex);
    if (!findMenu(menu))
        return failed(ERROR_INVALID_HANDLE);
    destroyLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    Lock lock(registry().mutex);
    return findMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text)
{
    // A position past the end is clamped to the end by InsertMenuW, so kNoItem appends whatever
    // the menu's size.
    return InsertMenuW(menu, kNoItem, flags | MF_BYPOSITION, item, text);
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text)
{
    Lock lock(registry().mutex);
    Menu* m = findMenu(menu);
    Item item;
    if (!m)
        return failed(ERROR_INVALID_HANDLE);
    if (!itemFromFlags(flags, idOrMenu, text, &item))
        return failed();
    std::size_t at = m->items.size();
    if (flags & MF_BYPOSITION)
        at = std::min<std::size_t>(position, m->items.size());
    else if (position != kNoItem) {
        // By command, the new item goes in front of the one found, in whichever sub-menu holds it.
        // Without such an item the call fails, unless the position is kNoItem, which appends to
        // `menu` itself.
        Place place;
        if (!locate(menu, position, false, &place))
            return failed(ERROR_NOT_FOUND);
        m = place.menu;
        at = place.index;
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text)
{
    Lock lock(registry().mutex);
    Place place;
    Item item;
    if (!locate(menu, position, flags & MF_BYPOSITION, &place))
        return failed(ERROR_NOT_FOUND);
    // Done before anything is changed, so a bad sub-menu handle leaves the old item and its
    // sub-menu as they were.
    if (!itemFromFlags(flags, idOrMenu, text, &item))
        return failed();
    // The old sub-menu goes when it is replaced.
    if (place.item().submenu != item.submenu)
        destroyLocked(place.item().submenu);
    place.item() = std::move(item);
    return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT position, BOOL byPosition, const MENUITEMINFOW* info)
{
    if (!info)
        return failed();
    Lock lock(registry().mutex);
    Menu* m = findMenu(menu);
    if (!m)
        return failed(ERROR_INVALID_HANDLE);
    std::size_t at = m->items.size();
    if (byPosition)
        at = std::min<std::size_t>(position, m->items.size());
    else {
        Place place;
        // A command that isn't found is no error here, unlike in InsertMenuW: the item goes to the
        // end of `menu`.
        if (locate(menu, position, false, &place)) {
            m = place.menu;
            at = place.index;
        }
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), Item{});
    if (!SetMenuItemInfoW(menu, static_cast<UINT>(at), TRUE, info)) {
        m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(at));
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }

BOOL GetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, MENUITEMINFOW* info)
{
    Lock lock(registry().mutex);
    Place place;
    if (!info)
        return failed();
    if (!locate(menu, position, byPosition, &place))
        return failed(ERROR_NOT_FOUND);
    const Item& item = place.item();
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
        info->fType = item.type;
    if (info->fMask & MIIM_STATE)
        info->fState = item.state;
    if (info->fMask & MIIM_ID)
        info->wID = item.id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = item.submenu;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = item.data;
    // MIIM_TYPE asks for both the type and the text, while MIIM_FTYPE and MIIM_STRING ask for one
    // each.
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        const UINT length = static_cast<UINT>(item.text.size());
        // Without a buffer, cch gets the full length without the NUL, so a caller can ask first
        // and then pass a buffer of cch + 1. With "Open" and a cch of 3, the buffer gets "Op" and
        // cch becomes 2.
        if (info->dwTypeData && info->cch > 0) {
            const UINT copied = std::min(length, info->cch - 1);
            std::copy(item.text.begin(), item.text.begin() + copied, info->dwTypeData);
            info->dwTypeData[copied] = 0;
            info->cch = copied;
        } else
            info->cch = length;
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, const MENUITEMINFOW* info)
{
    Lock lock(registry().mutex);
    Place place;
    if (!info)
        return failed();
    if (!locate(menu, position, byPosition, &place))
        return failed(ERROR_NOT_FOUND);
    // Checked before the first field is written, so a failing call leaves the item unchanged. A
    // null handle is allowed and detaches the sub-menu.
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !findMenu(info->hSubMenu))
        return failed(ERROR_INVALID_HANDLE);
    Item& item = place.item();
    // Other type bits are dropped; with neither of these two the item is plain text, as MFT_STRING
    // is 0.
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
        item.type = info->fType & (MFT_SEPARATOR | MFT_RADIOCHECK);
    if (info->fMask & MIIM_STATE)
        item.state = info->fState & kStateFlags;
    if (info->fMask & MIIM_ID)
        item.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) {
        // The former sub-menu is not destroyed, unlike in ModifyMenuW; its handle is still valid
        // for the caller.
        item.submenu = info->hSubMenu;
        if (Menu* sub = findMenu(item.submenu))
            sub->popup = true;
    }
    if (info->fMask & MIIM_DATA)
        item.data = info->dwItemData;
    // Under MIIM_TYPE a separator keeps its old text, because dwTypeData then holds none. A null
    // dwTypeData otherwise empties the text.
    if ((info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && !(info->fType & MFT_SEPARATOR)))
        item.text = info->dwTypeData ? std::u16string(info->dwTypeData) : std::u16string();
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT position, UINT flags)
{
    Lock lock(registry().mutex);
    Place place;
    if (!locate(menu, position, flags & MF_BYPOSITION, &place))
        return kNoItem;
    const DWORD previous = place.item().state & MF_CHECKED;
    // Replaces the check bit alone, so the grey and default states survive. MF_UNCHECKED is 0 and
    // clears it.
    place.item().state = (place.item().state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT position, UINT flags)
{
    Lock lock(registry().mutex);
    Place place;
    if (!locate(menu, position, flags & MF_BYPOSITION, &place))
        return -1;
    // Both bits are replaced together: MF_ENABLED, being 0, clears them, and MF_DISABLED on a
    // greyed item leaves it disabled but not grey and returns MF_GRAYED.
    const UINT previous = place.item().state & (MF_GRAYED | MF_DISABLED);
    place.item().state = (place.item().state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU menu, UINT position, UINT flags)
{
    Lock lock(registry().mutex);
    Place place;
    if (!locate(menu, position, flags & MF_BYPOSITION, &place))
        return kNoItem;
    const Item& item = place.item();
    // A sub-menu's item count sits above the low byte: three items in a plain sub-menu give
    // 0x0310. The mask keeps MF_DEFAULT (0x1000) out, which would read as 16 more items.
    if (Menu* sub = findMenu(item.submenu))
        return (static_cast<UINT>(sub->items.size()) << 8) | MF_POPUP | (item.state & 0xFF);
    return item.state | item.type;
}

int GetMenuItemCount(HMENU menu)
{
    Lock lock(registry().mutex);
    const Menu* m = findMenu(menu);
    // -1 tells a bad handle from an empty menu, which gives 0.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Lock lock(registry().mutex);
    const Menu* m = findMenu(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size() || m->items[position].submenu)
        return kNoItem;
    return m->items[position].id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Lock lock(registry().mutex);
    const Menu* m = findMenu(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[position].submenu;
}

int GetMenuStringW(HMENU menu, UINT position, LPWSTR buffer, int size, UINT flags)
{
    Lock lock(registry().mutex);
    Place place;
    if (!locate(menu, position, flags & MF_BYPOSITION, &place))
        return 0;
    const std::u16string& text = place.item().text;
    // Without a usable buffer the answer is the full length, not counting the NUL.
    if (!buffer || size <= 0)
        return static_cast<int>(text.size());
    // One unit is kept for the NUL: a size of 1 gives an empty string and returns 0, the same
    // answer as for a missing item.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(copied), buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    // Null is accepted and removes the bar. IsMenu releases the menu lock before the window lock
    // is taken, so the two are not held together here.
    if (menu && !IsMenu(menu))
        return failed(ERROR_INVALID_HANDLE);
    detail::UserLock lock;
    detail::Window* w = detail::findWindow(hwnd);
    // A child window has no menu bar, so it is refused like an unknown window.
    if (!w || (w->style & WS_CHILD))
        return failed(ERROR_INVALID_WINDOW_HANDLE);
    // The window only refers to the menu: the one it had before is not destroyed and stays with
    // the caller.
    w->menu = menu;
    // The client area gives up (or takes back) the strip of the bar.
    detail::setWindowPosLocked(lock, w, nullptr, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    detail::UserLock lock;
    const detail::Window* w = detail::findWindow(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!GetMenu(hwnd))
        return FALSE;
    // 1 in place of an update region asks for the whole frame. The window lock that GetMenu took
    // is released by now, so the paint handler doesn't run under it.
    SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    return TRUE;
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    const HRSRC resource = FindResourceW(instance, name, RT_MENU);
    const void* bytes = LockResource(LoadResource(instance, resource));
    if (!bytes) {
        detail::setLastErrorCode(ERROR_NOT_FOUND);
        return nullptr;
    }
    return TemplateReader(static_cast<const std::uint8_t*>(bytes), SizeofResource(instance, resource)).read();
}

HMENU LoadMenuIndirectW(const void* menuTemplate)
{
    // A template inside a loaded resource is read only within it; one the
    // program built in memory comes without a size and is read up to its
    // end flags, at most this far.
    constexpr std::size_t kUnboundedTemplate = 1 << 16;
    if (!menuTemplate)
        return nullptr;
    // A size of 0 means the address lies in no loaded resource, and the fixed limit applies.
    const std::size_t size = detail::resourceBytesFrom(menuTemplate);
    return TemplateReader(static_cast<const std::uint8_t*>(menuTemplate), size ? size : kUnboundedTemplate).read();
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, const TPMPARAMS* params)
{
    detail::MenuChooser chooser;
    {
        // The chooser is copied out so that it can be called unlocked; it may use the menu
        // functions, or be replaced meanwhile.
        Lock lock(registry().mutex);
        if (!findMenu(menu))
            return failed(ERROR_INVALID_HANDLE);
        chooser = registry().chooser;
    }
    const bool notify = !(flags & TPM_NONOTIFY);
    UINT chosen = 0;
    // With a chooser no menu is drawn, but the window gets the messages of a real menu loop:
    // enter, the pop-ups on the way, exit. TRUE marks a loop started for a pop-up menu, not for a
    // menu bar.
    if (chooser) {
        if (notify)
            send(hwnd, WM_ENTERMENULOOP, TRUE, 0);
        // The chooser's answer is only a wish: a command that is missing, disabled or below a
        // disabled sub-menu comes back as 0.
        chosen = detail::walkToCommand(hwnd, menu, chooser(menu), false, notify);
        if (notify)
            send(hwnd, WM_EXITMENULOOP, TRUE, 0);
    } else {
        chosen = detail::trackPopupMenuLoop(menu, flags, POINT{x, y}, hwnd, params ? &params->rcExclude : nullptr);
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted, not sent, so the window handles the command from its message queue after this call.
    // A high word of 0 marks it as coming from a menu.
    if (chosen && IsWindow(hwnd))
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
    return chosen ? TRUE : FALSE;
}

// The reserved argument and the rectangle are ignored; to keep an area uncovered, a caller passes
// TPMPARAMS to TrackPopupMenuEx.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
}

}  // namespace w32
