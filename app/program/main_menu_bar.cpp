/*
 * Edits the menu loaded from the resources into the program's bar, and keeps the cloud popup in
 * step with the drive's sign-in state. currentMenuBarOptions gathers the conditions, and
 * buildMainMenuBar inserts, deletes and renames popups and items by them. Most popups are found by
 * a command they hold, because each insertion or deletion shifts the positions after it.
 * updateCloudMenu patches the popup that fillCloudMenu laid out and counts on its item order, so
 * the two must change together.
 */
#include "app/program/main_menu_bar.h"

#include "app/commands/command_ids.h"
#include "app/companion/companion_link.h"
#include "app/update/cloud_services.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/window/menu_helpers.h"

#include <cstdlib>
#include <string>

using namespace w32;

namespace {

// The prototype and debug commands and the bug and beta pages: reachable
// by their ids (accelerators, the Rondel), not from the menus.
constexpr unsigned kIdOnlyCommands[] = {
    kCmdNewFromTemplate,        kCmdToggleRondelHotspots, kCmdToggleCoordinateSystems,
    kCmdTogglePresentationMode, kCmdDumpMemoryUsage,      kCmdPaintCoreInfo,
    kCmdTracePersistentDataIO,  kCmdOpenBugPage,          kCmdOpenBetaPage};

// Without a resource manager the key itself is the text, so the keys have to be readable labels.
kyString::IString localized(const char16_t* key)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(key) : kyString::IString(key);
}

// The position of the popup holding the command, or -1.
int popupHolding(HMENU bar, unsigned commandId)
{
    // Only the popup's own items are compared: an item that opens a sub-menu has no command id,
    // and what it holds is not searched. A bar item without a popup is passed over.
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const HMENU popup = GetSubMenu(bar, position);
        for (int item = 0; popup && item < GetMenuItemCount(popup); ++item)
            if (GetMenuItemID(popup, item) == commandId)
                return position;
    }
    return -1;
}

bool isSeparator(HMENU menu, int position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // A position outside the menu makes the query fail, which counts as no separator.
    return GetMenuItemInfoW(menu, UINT(position), TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

// No separator first, last or after another once items are gone.
void tidySeparators(HMENU menu)
{
    // Going from the end keeps the positions still to visit valid after a removal, and the count
    // is read anew so that a run of trailing separators goes one by one. Separator, Open,
    // separator, separator, Exit, separator ends as Open, separator, Exit.
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        const int count = GetMenuItemCount(menu);
        if (isSeparator(menu, position) && (position == 0 || position == count - 1 || isSeparator(menu, position + 1)))
            RemoveMenu(menu, UINT(position), MF_BYPOSITION);
    }
}

// Every "Quillmarch Plenum" in the item's label becomes "Quillmarch Brisk".
void nameThisProgram(HMENU menu, unsigned commandId)
{
    char16_t label[256] = {};
    // A menu without the command, or an empty label, is left alone. A label is read up to 255
    // characters.
    if (GetMenuStringW(menu, commandId, label, 256, MF_BYCOMMAND) <= 0)
        return;
    std::u16string text(label);
    const std::u16string from = u"Quillmarch Plenum", to = u"Quillmarch Brisk";
    // The search goes on behind the inserted name, so replaced text is not looked at again.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    // The id is passed a second time as the item's new id; otherwise the renamed item would lose
    // its command.
    ModifyMenuW(menu, commandId, MF_BYCOMMAND | MF_STRING, commandId, text.c_str());
}

}  // namespace

kyString::IString withMnemonic(const kyString::IString& label, char16_t letter)
{
    const std::u16string text(label.c_str());
    if (text.size() <= 1)
        return label;
    // The comparison is case-sensitive. With the letter A, "Application" becomes "&Application",
    // while "Programm" becomes "Programm(&A)".
    if (text[0] == letter)
        return kyString::IString((u"&" + text).c_str());
    return kyString::IString((text + u"(&" + letter + u")").c_str());
}

ZnMenuBarOptions currentMenuBarOptions()
{
    ZnMenuBarOptions options;
    options.companionInstalled = ZnCompanionLink::instance().isCompanionInstalled();
    // Only the presence of the variable counts: a value of 0 turns the popup on as well.
    options.actionMenu = std::getenv("QMP_ACTION") != nullptr;
    options.cloud = ZnCloudServiceManager::instance().driveService();
    return options;
}

void fillCloudMenu(HMENU popup, ZnCloudService& cloud)
{
    // Emptying the popup first lets it be filled again without doubling its items.
    while (GetMenuItemCount(popup) > 0)
        DeleteMenu(popup, 0, MF_BYPOSITION);
    // Signed in, the items are Options, separator, account, Sign out, separator, About; signed
    // out, they are Sign in, separator, About. updateCloudMenu relies on positions 0 to 3 of this
    // layout.
    if (cloud.isSignedIn()) {
        AppendMenuW(popup, MF_STRING, kCmdCloudOptions, localized(u"Options...").c_str());
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(popup, MF_STRING, kCmdCloudAccount, cloud.accountName().c_str());
        AppendMenuW(popup, MF_STRING, kCmdCloudSignOut, localized(u"Sign out").c_str());
    } else {
        AppendMenuW(popup, MF_STRING, kCmdCloudSignIn, localized(u"Sign in...").c_str());
    }
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING, kCmdCloudAbout, localized(u"About Nimbex...").c_str());
}

void updateCloudMenu(HMENU popup, ZnCloudService& cloud, bool busy)
{
    const bool signedIn = cloud.isSignedIn();
    auto firstId = [popup] { return GetMenuItemCount(popup) > 0 ? GetMenuItemID(popup, 0) : 0u; };
    if (signedIn) {
        // The first item tells which layout the popup has now. After a sign-in the three
        // insertions push Sign in from position 0 to 3, where the next step turns it into Sign
        // out.
        if (firstId() != UINT(kCmdCloudOptions)) {
            InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, kCmdCloudOptions, localized(u"Options...").c_str());
            InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            InsertMenuW(popup, 2, MF_BYPOSITION | MF_STRING, kCmdCloudAccount, cloud.accountName().c_str());
        }
        if (GetMenuItemCount(popup) > 3 && GetMenuItemID(popup, 3) != UINT(kCmdCloudSignOut))
            ModifyMenuW(popup, 3, MF_BYPOSITION | MF_STRING, kCmdCloudSignOut, localized(u"Sign out").c_str());
    } else {
        // Deleting the three leading items brings Sign out to position 0, and only then can it be
        // turned into Sign in.
        if (firstId() == UINT(kCmdCloudOptions))
            for (int item = 0; item < 3; ++item)
                DeleteMenu(popup, 0, MF_BYPOSITION);
        if (firstId() != UINT(kCmdCloudSignIn))
            ModifyMenuW(popup, 0, MF_BYPOSITION | MF_STRING, kCmdCloudSignIn, localized(u"Sign in...").c_str());
    }
    // While the drive signs in or out its account items wait.
    const UINT state = MF_BYCOMMAND | (busy ? MF_GRAYED : MF_ENABLED);
    if (signedIn) {
        for (int id : {kCmdCloudOptions, kCmdCloudAccount, kCmdCloudSignOut})
            EnableMenuItem(popup, UINT(id), state);
    } else {
        EnableMenuItem(popup, UINT(kCmdCloudSignIn), state);
    }
}

void buildMainMenuBar(HMENU bar, const ZnMenuBarOptions& options)
{
    if (!bar)
        return;
    // This popup goes in at a fixed position, so it must come before the edits below that move the
    // others.
    if (options.companionInstalled) {
        const kyString::IString label = withMnemonic(localized(u"Application"), u'A');
        if (const HMENU popup = insertSubmenu(label.c_str(), bar, 3))
            AppendMenuW(popup, MF_STRING, kCmdOpenInCompanion, localized(u"Open copy in Quillmarch Draftwell").c_str());
    }
    const int action = popupHolding(bar, kCmdStartRecording);
    if (action >= 0 && !options.actionMenu)
        DeleteMenu(bar, UINT(action), MF_BYPOSITION);
    // Looked up only after the recording popup may have gone: if that stood at 3 and Window at 4,
    // Window is now at 3 and the cloud popup goes in at 4.
    const int window = popupHolding(bar, kCmdToggleToolbar);
    if (window >= 0 && options.cloud) {
        if (const HMENU popup = insertSubmenu(u"Nimbex", bar, unsigned(window + 1)))
            fillCloudMenu(popup, *options.cloud);
    }
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const HMENU popup = GetSubMenu(bar, position);
        if (!popup)
            continue;
        // Each popup is tried for every id, as the list does not say where a command stands; the
        // separators are tidied once all are gone.
        for (unsigned id : kIdOnlyCommands)
            removeMenuCommand(popup, id);
        tidySeparators(popup);
    }
    // Help is sought last, since the insertions and deletions above may have moved it.
    const int help = popupHolding(bar, kCmdHelp);
    if (help >= 0) {
        const HMENU popup = GetSubMenu(bar, help);
        nameThisProgram(popup, kCmdHelp);
        nameThisProgram(popup, kCmdAbout);
    }
}
