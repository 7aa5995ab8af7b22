#include "windows/window/menu_helpers.h"

using namespace w32;

HMENU insertSubmenu(const char16_t* text, HMENU menu, unsigned position)
{
    HMENU popup = CreatePopupMenu();
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_SUBMENU;
    info.hSubMenu = popup;
    info.dwTypeData = const_cast<char16_t*>(text);
    if (!InsertMenuItemW(menu, position, TRUE, &info)) {
        DestroyMenu(popup);
        return nullptr;
    }
    return popup;
}

void insertMenuItem(HMENU menu, unsigned position, unsigned commandId, const char16_t* text)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID;
    info.wID = commandId;
    info.dwTypeData = const_cast<char16_t*>(text);
    InsertMenuItemW(menu, position, TRUE, &info);
}

void insertMenuSeparator(HMENU menu, unsigned position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.fType = MFT_SEPARATOR;
    InsertMenuItemW(menu, position, TRUE, &info);
}

void removeMenuCommand(HMENU menu, unsigned commandId) { RemoveMenu(menu, commandId, MF_BYCOMMAND); }

void removeMenuItemAfter(HMENU menu, unsigned commandId)
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (GetMenuItemID(menu, position) != commandId)
            continue;
        if (position + 1 < count)
            RemoveMenu(menu, static_cast<UINT>(position + 1), MF_BYPOSITION);
        return;
    }
}
