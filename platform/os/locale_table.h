#pragma once
// The languages the program knows by Windows language identifier, with the
// names GetLocaleInfoW answers, and the user's interface language taken
// from the environment the way gettext reads it.
#include "platform/w32/core/types.h"

namespace w32 {

using LANGID = WORD;
using LCID = DWORD;
using LCTYPE = DWORD;

constexpr LCTYPE LOCALE_SLANGUAGE = 0x0002;
constexpr LCTYPE LOCALE_SNATIVELANGNAME = 0x0004;
constexpr LCTYPE LOCALE_SNATIVECTRYNAME = 0x0008;
constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;
constexpr LCTYPE LOCALE_SENGCOUNTRY = 0x1002;
constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x0059;
constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x005A;

// Units written with the terminator; with size 0 the units needed. 0 for an
// unknown language or kind of name, or a buffer too small.
int GetLocaleInfoW(LCID locale, LCTYPE type, WCHAR* data, int size);

// The first language of the LANGUAGE list ("fr_CA:de") that the table
// knows, else that of the first set of LC_ALL, LC_MESSAGES and LANG
// ("de_DE.UTF-8"): its own identifier, else that of the language's default
// country; English (United States) when none names a known language.
LANGID GetUserDefaultUILanguage();

}  // namespace w32
