#include "ui/key_codes.h"

#include <cctype>
#include <map>
#include <vector>

namespace kyUI {

namespace {

struct KeyNameEntry {
    int code;
    const char* name;  // with its eKey prefix
};

// Every named key, in code order.
const std::vector<KeyNameEntry>& keyNames()
{
    static const std::vector<KeyNameEntry> table = [] {
        std::vector<KeyNameEntry> t;
        t.push_back({eKeyNone, "eKeyNone"});
        static const char* const punctuation[] = {"eKeySpace",     "eKeyExclam",     "eKeyQuoteDbl",  "eKeyNumberSign",
                                                  "eKeyDollar",    "eKeyPercent",    "eKeyAmpersand", "eKeyApostrophe",
                                                  "eKeyParenLeft", "eKeyParenRight", "eKeyAsterisk",  "eKeyPlus",
                                                  "eKeyComma",     "eKeyMinus",      "eKeyPeriod",    "eKeySlash"};
        for (int i = 0; i < 16; ++i)
            t.push_back({32 + i, punctuation[i]});
        static const char* const digits[] = {"eKey0", "eKey1", "eKey2", "eKey3", "eKey4",
                                             "eKey5", "eKey6", "eKey7", "eKey8", "eKey9"};
        for (int i = 0; i < 10; ++i)
            t.push_back({48 + i, digits[i]});
        static const char* const middle[] = {"eKeyColon",   "eKeySemicolon", "eKeyLess", "eKeyEqual",
                                             "eKeyGreater", "eKeyQuestion",  "eKeyAt"};
        for (int i = 0; i < 7; ++i)
            t.push_back({58 + i, middle[i]});
        static const char* const letters[] = {"eKeyA", "eKeyB", "eKeyC", "eKeyD", "eKeyE", "eKeyF", "eKeyG",
                                              "eKeyH", "eKeyI", "eKeyJ", "eKeyK", "eKeyL", "eKeyM", "eKeyN",
                                              "eKeyO", "eKeyP", "eKeyQ", "eKeyR", "eKeyS", "eKeyT", "eKeyU",
                                              "eKeyV", "eKeyW", "eKeyX", "eKeyY", "eKeyZ"};
        for (int i = 0; i < 26; ++i)
            t.push_back({65 + i, letters[i]});
        static const char* const brackets[] = {"eKeyBracketLeft", "eKeyBackslash",  "eKeyBracketRight",
                                               "eKeyAsciiCircum", "eKeyUnderscore", "eKeyQuoteLeft"};
        for (int i = 0; i < 6; ++i)
            t.push_back({91 + i, brackets[i]});
        static const char* const braces[] = {"eKeyBraceLeft", "eKeyBar", "eKeyBraceRight", "eKeyAsciiTilde"};
        for (int i = 0; i < 4; ++i)
            t.push_back({123 + i, braces[i]});
        static const char* const special[] = {
            "eKeyEscape", "eKeyTab",   "eKeyBacktab", "eKeyBackspace", "eKeyReturn", "eKeyEnter",   "eKeyInsert",
            "eKeyDelete", "eKeyPause", "eKeyPrint",   "eKeySysReq",    "eKeyClear",  "eKeyHome",    "eKeyEnd",
            "eKeyLeft",   "eKeyUp",    "eKeyRight",   "eKeyDown",      "eKeyPageUp", "eKeyPageDown"};
        for (int i = 0; i < 20; ++i)
            t.push_back({eKeyEscape + i, special[i]});
        static const char* const functions[] = {"eKeyF1",  "eKeyF2",  "eKeyF3",  "eKeyF4",  "eKeyF5",  "eKeyF6",
                                                "eKeyF7",  "eKeyF8",  "eKeyF9",  "eKeyF10", "eKeyF11", "eKeyF12",
                                                "eKeyF13", "eKeyF14", "eKeyF15", "eKeyF16", "eKeyF17", "eKeyF18",
                                                "eKeyF19", "eKeyF20", "eKeyF21", "eKeyF22", "eKeyF23", "eKeyF24"};
        for (int i = 0; i < 24; ++i)
            t.push_back({eKeyF1 + i, functions[i]});
        t.push_back({eKeyUnknown, "eKeyUnknown"});
        return t;
    }();
    return table;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct NameRow {
    std::string name;
    int code;
};

// The names keyFromName knows, first match wins: the key names without
// prefix, "del" beside "delete", then each printable non-letter, non-digit
// character for itself.
const std::vector<NameRow>& nameRows()
{
    static const std::vector<NameRow> rows = [] {
        std::vector<NameRow> r;
        for (const KeyNameEntry& entry : keyNames()) {
            if (entry.code <= 0)
                continue;
            r.push_back({lower(entry.name + 4), entry.code});
            if (entry.code == eKeyDelete)
                r.push_back({"del", eKeyDelete});
        }
        for (int c = 32; c < 127; ++c)
            if (!std::isalnum(c))
                r.push_back({std::string(1, static_cast<char>(c)), c});
        return r;
    }();
    return rows;
}

}  // namespace

const char* keyName(int code, bool shortForm)
{
    for (const KeyNameEntry& entry : keyNames())
        if (entry.code == code)
            return shortForm ? entry.name + 4 : entry.name;
    return nullptr;
}

std::string keyText(int code, bool lowerCase)
{
    if (code >= 32 && code <= 126 && !(code >= 97 && code <= 122)) {
        char c = static_cast<char>(code);
        if (lowerCase)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return std::string(1, c);
    }
    if (code == eKeyDelete)
        return "Del";
    if (code >= eKeyF1 && code <= eKeyF24)
        return "F" + std::to_string(code - eKeyF1 + 1);
    return std::string();
}

int keyFromName(const std::string& name)
{
    const std::string wanted = lower(name);
    for (const NameRow& row : nameRows())
        if (row.name == wanted)
            return row.code;
    return -1;
}

bool isAsciiKey(int code) { return code > 0 && code < 128; }

int shiftPartner(int character)
{
    static const char pairs[][2] = {{'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'}, {'5', '%'},  {'6', '^'},
                                    {'7', '&'}, {'8', '*'}, {'9', '('}, {'0', ')'}, {'\'', '"'}, {'`', '~'},
                                    {'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'}, {'\\', '|'}, {';', ':'},
                                    {',', '<'}, {'.', '>'}, {'/', '?'}};
    for (const auto& pair : pairs) {
        if (character == pair[0])
            return pair[1];
        if (character == pair[1])
            return pair[0];
    }
    return character;
}

}  // namespace kyUI
