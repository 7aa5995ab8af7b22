#pragma once
// The main frame's menu bar, made from menu resource 1001: File, Edit and
// Image, the companion program's popup when it is installed, the recording
// popup only when QMP_ACTION is set, Window, the cloud drive's popup when a
// drive service exists, and Help last, naming this program. The commands of
// the prototype and debug items stay reachable by their ids only.

#include "foundation/strings/istring.h"
#include "platform/w32/menus/menus.h"

class ZnCloudService;

struct ZnMenuBarOptions {
    bool companionInstalled = false;
    bool actionMenu = false;
    // Null when no cloud drive service exists.
    ZnCloudService* cloud = nullptr;
};

// The options of this process: the companion looked for, QMP_ACTION in the
// environment, the cloud manager's drive service.
ZnMenuBarOptions currentMenuBarOptions();

// Edits the loaded resource menu into the bar.
void buildMainMenuBar(w32::HMENU bar, const ZnMenuBarOptions& options);

// The cloud popup as at start-up: Options, a separator, the user's name and
// Sign out when signed in, else Sign in; a separator and About last.
void fillCloudMenu(w32::HMENU popup, ZnCloudService& cloud);

// Brings the popup up to the drive's state each time the menu opens: the
// Options, separator and user items put in or taken out, Sign out or Sign
// in in their place; the account items grayed while `busy`.
void updateCloudMenu(w32::HMENU popup, ZnCloudService& cloud, bool busy);

// A localized popup label with its mnemonic: "&" before a leading `letter`,
// else "(&letter)" appended; a label of one character or none as it is.
kyString::IString withMnemonic(const kyString::IString& label, char16_t letter);
