#pragma once
// The user-interface language of the installer: chosen from the locale and
// from markers in the program's file name, with the translation catalogues
// compiled into the program for each language.
#include <QString>

struct SKycCatalogueRecord {
    const char* name;  // catalogue, locale and ".qm"; for the reader only
    const unsigned char* data;
    int length;
};

struct SKycLanguageList {
    const char* title;
    const char* locale;
    const SKycCatalogueRecord* catalogues;  // ends with a null record
};

// The list whose locale is given, or null.
const SKycLanguageList* kycLanguageList(const QString& locale);
// From the current locale: a whole match for Japanese and the Chinese
// lists, else the language alone, which then sets the current locale to the
// list's; null when no list fits.
const SKycLanguageList* kycLanguageForLocale(const QString& locale);
// A marker such as "_de_DE" or "_German" in the program file's base name
// replaces the choice, sets the current locale and puts LANG into the
// environment for child processes. Without one the choice stands.
const SKycLanguageList* kycLanguageFromProgramName(const QString& program, const SKycLanguageList* chosen);
// Installs every catalogue of the list that loads; the others are skipped.
int kycInstallCatalogues(const SKycCatalogueRecord* catalogues);
