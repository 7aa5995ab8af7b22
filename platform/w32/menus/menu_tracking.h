#pragma once
// What drawing and tracking a menu need of the menu tables: a copy of a
// menu's items, the menu bar's strip above a window's client area (its place:
// window/menu_bar_strip.h), and the modal loops that let the user pick from a
// menu bar or a pop-up menu.

#include "platform/w32/core/types.h"
#include "platform/w32/window/menu_bar_strip.h"

#include <string>
#include <vector>

namespace w32::detail {

struct Window;

struct MenuEntry {
    UINT type = 0;   // MFT_STRING, MFT_SEPARATOR, MFT_RADIOCHECK
    UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, ...
    UINT id = 0;
    HMENU submenu = nullptr;
    std::u16string text;  // with '&' mnemonics and '\t' before a shortcut

    bool separator() const;
    bool enabled() const;
    // The text before the '\t', and the shortcut after it.
    std::u16string label() const;
    std::u16string shortcut() const;
    // The letter after a single '&', lower-cased; 0 when there is none.
    char16_t mnemonic() const;
};

// A copy, so the caller may send messages while it walks the items.
std::vector<MenuEntry> menuEntries(HMENU menu);
// The width of a line of menu text in the menu font (DrawTextW's format).
int menuTextWidth(const std::u16string& text, UINT format);

// A pop-up menu: a border around items of one height, separators thinner.
constexpr int kPopupBorder = 2;
constexpr int kPopupItemHeight = 20;
constexpr int kPopupSeparatorHeight = 7;

// The menu bar's items laid out in window coordinates, one per item.
std::vector<RECT> menuBarItemRects(HWND hwnd);
// Draws the strip into the window's image, `hot` highlighted (-1: none).
void paintMenuBar(HWND hwnd, int hot);
// The bar item under a screen point, or -1.
int menuBarItemAt(HWND hwnd, POINT screen);

// Runs the menu bar's loop for a top-level window: from the keyboard with
// `item` selected (a popup opened when `open`), or with the mouse pressed on
// `item`. Posts WM_COMMAND for a chosen command.
void trackMenuBar(HWND hwnd, int item, bool keyboard, bool open);
// The bar item whose mnemonic is `letter`, or -1.
int menuBarItemForLetter(HWND hwnd, char16_t letter);
// Runs a pop-up menu's loop at a screen point; the chosen command or 0.
UINT trackPopupMenuLoop(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude);

}  // namespace w32::detail
