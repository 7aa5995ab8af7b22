/*
 * Decides for each key message whether the hotkey handler, an accelerator table or the focused
 * window gets it. The order of the checks matters: releases of held keys come first, then the keys
 * that edit controls and dialogs keep, then repeats and running interactions, and only then the
 * commands and modes a press can start. Alt is settled in two steps, as its press only sets a
 * pending flag and starts a timer. The timer's tick then begins the mode, unless a release or
 * another key has cleared the flag.
 */
#include "app/input/hotkey_filter.h"

#include "app/input/hotkey_handler.h"
#include "foundation/core/callback_signal.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/input.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/windows.h"
#include "services/shell/timer.h"
#include "windows/window/accelerator_registry.h"
#include "windows/window/hotkey_timer.h"
#include "windows/window/keyboard_checks.h"

#include <string>

namespace {

const int kAltType = 1;
const int kNone = -1;
const int kF13 = 0x7C, kF14 = 0x7D;
const int kSlashKey = 0xBF, kOpenBracketKey = 0xDB, kCloseBracketKey = 0xDD;

// Set from Alt's press until the tick, Alt's release or another key's press.
bool s_altPending = false;

// The process's one Alt-hold timer, whose ticks every window passes on to
// this filter.
kyTimer& altHoldTimer()
{
    // The static initializer runs once, at the first use of the timer, so the callback is in place
    // before the timer can be started through this function.
    static const bool linked = [] {
        installHotkeyTimerHandler(&onHotkeyTimer);
        connectHotkeyTimer();
        return true;
    }();
    (void)linked;
    return hotkeyAltHoldTimer();
}

void cancelAltPending()
{
    // Clearing the flag as well as stopping the timer makes onHotkeyTimer() ignore a tick that
    // still arrives.
    s_altPending = false;
    altHoldTimer().stop();
}

// One-shot keys: whether the key is one, and its type (-1 for F13 and F14
// without Alt).
bool oneShotType(int key, bool altDown, int& type)
{
    switch (key) {
    case '9':
        type = 16;
        return true;
    case '0':
        type = 17;
        return true;
    case kOpenBracketKey:
        type = altDown ? 22 : 20;
        return true;
    case kCloseBracketKey:
        type = altDown ? 23 : 21;
        return true;
    case kF13:
        type = altDown ? 18 : kNone;
        return true;
    case kF14:
        type = altDown ? 19 : kNone;
        return true;
    default:
        // type is left as it was, so the held type the caller found earlier survives.
        return false;
    }
}

// Keys that stand for a command id of the main window, or 0.
int commandOfKey(int key)
{
    // The ids are turned into one-shot types by commandToHotkey(): T and Tab both give 33148,
    // which runs type 35.
    switch (key) {
    case w32::VK_TAB:
    case 'T':
        return 33148;
    case w32::VK_RETURN:
        return 33182;
    case w32::VK_ESCAPE:
        return 33161;
    case w32::VK_PRIOR:
        return 33138;
    case w32::VK_NEXT:
        return 33139;
    case 'C':
        return 33160;
    case 'E':
        return 33156;
    case 'F':
        return 33191;
    case 'L':
        return 33134;
    case 'M':
        return 33128;
    case 'R':
        return 33157;
    case 'S':
        return 33127;
    case 'X':
        return 33158;
    case 'Y':
        return 33159;
    default:
        return 0;
    }
}

// After a held mode ended, these keys go on to their window.
bool passesAfterHeldModeEnds(int key)
{
    if (key >= 'A' && key <= 'I')
        return true;
    switch (key) {
    case 'M':
    case 'N':
    case 'O':
    case 'U':
    case 'W':
    case 'Y':
    case w32::VK_F4:
    case kSlashKey:
        return true;
    default:
        return false;
    }
}

// Escape, Return and Tab pressed in a dialog are the dialog's: they cancel,
// confirm and move between its controls.
bool isDialogKeyInDialog(const w32::MSG* message, int key)
{
    if (key != w32::VK_ESCAPE && key != w32::VK_RETURN && key != w32::VK_TAB)
        return false;
    // The focus is usually on a control inside the dialog, so the class of the top-level window is
    // checked; #32770 is the system's dialog class.
    const w32::HWND root = message->hwnd ? w32::GetAncestor(message->hwnd, w32::GA_ROOT) : nullptr;
    char16_t name[16] = {};
    return root && w32::GetClassNameW(root, name, 16) > 0 && std::u16string(name) == u"#32770";
}

}  // namespace

int heldKeyType(int key)
{
    switch (key) {
    case w32::VK_MENU:
        return kAltType;
    case w32::VK_SPACE:
        return 2;
    case 'V':
        return 3;
    case 'B':
        return 4;
    case 'D':
        return 5;
    case 'O':
        return 13;
    case kSlashKey:
        return 14;
    default:
        // The digits 1 to 6 give types 6 to 11; for '4' that is 6 + 3 = 9.
        return key >= '1' && key <= '6' ? 6 + (key - '1') : kNone;
    }
}

void onHotkeyTimer()
{
    altHoldTimer().stop();
    if (!s_altPending)
        return;
    // Cleared before the mode starts, so one press of Alt starts it at most once.
    s_altPending = false;
    if (ZnWinHotkeyHandler* handler = ZnWinHotkeyHandler::instance())
        handler->heldKeyDown(kAltType);
}

bool isEditKeptKey(const w32::MSG* message)
{
    const bool down = message->message == w32::WM_KEYDOWN || message->message == w32::WM_SYSKEYDOWN;
    return down && (message->wParam == w32::VK_BACK || message->wParam == w32::VK_DELETE) &&
           focusedEditWindow() != nullptr;
}

bool translateHotkeyMessage(w32::MSG* message)
{
    const w32::UINT kind = message->message;
    const bool down = kind == w32::WM_KEYDOWN || kind == w32::WM_SYSKEYDOWN;
    if (!down && kind != w32::WM_KEYUP && kind != w32::WM_SYSKEYUP)
        return false;
    ZnWinHotkeyHandler* handler = ZnWinHotkeyHandler::instance();
    if (!handler)
        return false;
    const int key = static_cast<int>(message->wParam);
    const bool altDown = (w32::GetKeyState(w32::VK_MENU) & 0x8000) != 0;
    int type = heldKeyType(key);

    // Handled ahead of the checks for edit controls and interactions, so a mode ends even if the
    // focus moved or a stroke began while its key was down. The handler must accept a release
    // without a matching start, as when Alt goes up before the timer's tick.
    if (!down && type != kNone) {
        if (type == kAltType)
            cancelAltPending();
        handler->heldKeyUp(type);
        return true;
    }

    const bool oneShot = oneShotType(key, altDown, type);

    if (isEditKeptKey(message) || isDialogKeyInDialog(message, key))
        return false;
    const bool edit = focusedEditWindow() != nullptr;
    // No mode or single-key command starts while text is being typed, but the accelerator tables
    // below still apply.
    if (edit)
        type = kNone;
    // Bit 30 tells that the key was already down. It is set for auto-repeat and for every release,
    // so outside edit controls both stop here except for one-shot keys: holding a bracket key
    // repeats its command.
    const bool repeated = (message->lParam & (1 << 30)) != 0;
    if (!edit && repeated && !oneShot)
        return true;
    if (handler->isInteractionActive())
        return false;

    if (down) {
        // Any other key, a menu's letter with Alt as well, means Alt is not
        // held alone: otherwise Alt+W would spring-load the eyedropper
        // while the menu's loop, not this filter, gets Alt's release.
        if (type != kAltType)
            cancelAltPending();
        // A press that ends a mode does nothing else here: E goes on to its window, X is
        // swallowed, and neither reaches the accelerator tables.
        if (handler->endHeldMode())
            return !passesAfterHeldModeEnds(key);
        // The tables come before the single keys, so an accelerator on the same key wins.
        for (const ZnAcceleratorEntry& entry : acceleratorRegistry())
            if (w32::TranslateAcceleratorW(entry.first, entry.second, message))
                return true;
        if (!edit) {
            // The bracket key [ runs 20, or 22 with Alt. F13 without Alt has type -1 and is left
            // to its window.
            if ((altDown || type != kNone) && type >= 16 && type <= 23) {
                handler->runCommand(type);
                return true;
            }
            if (!altDown && type == kNone) {
                if (int command = commandOfKey(key)) {
                    handler->commandToHotkey(command);
                    return true;
                }
            }
        }
        if (type == kAltType) {
            // With another key already down Alt is not alone, so the press is consumed without
            // starting the timer.
            if (isNonAltKeyDown())
                return true;
            if (!s_altPending) {
                s_altPending = true;
                altHoldTimer().start();
            }
            return true;
        }
        // Only held types from 2 to 14 arrive here; Alt and the one-shot types have returned
        // above.
        if (type != kNone) {
            handler->heldKeyDown(type);
            return true;
        }
    }
    return false;
}
