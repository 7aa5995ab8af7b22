#pragma once
// Key codes of key events: printable keys use their ASCII code (letters only
// upper-case), the others follow 0x10000.

#include <string>

namespace kyUI {

enum KeyCode {
    eKeyNone = 0,
    eKeyUnknown = -1,
    eKeyEscape = 0x10000,
    eKeyTab,
    eKeyBacktab,
    eKeyBackspace,
    eKeyReturn,
    eKeyEnter,
    eKeyInsert,
    eKeyDelete,
    eKeyPause,
    eKeyPrint,
    eKeySysReq,
    eKeyClear,
    eKeyHome,
    eKeyEnd,
    eKeyLeft,
    eKeyUp,
    eKeyRight,
    eKeyDown,
    eKeyPageUp,
    eKeyPageDown,
    eKeyF1,
    eKeyF24 = eKeyF1 + 23,
};

// "eKeyBackspace", or "Backspace" in the short form; null for no key.
const char* keyName(int code, bool shortForm);
// The character of a printable key, "Del", "F1" to "F24"; else empty.
std::string keyText(int code, bool lowerCase);
// Any case; -1 when the name is not known.
int keyFromName(const std::string& name);
bool isAsciiKey(int code);
// The other character on the same US keyboard key; others unchanged.
int shiftPartner(int character);

}  // namespace kyUI
