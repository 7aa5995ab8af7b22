#pragma once
// The user-interface locale and the translation catalogues.
#include <QString>

// The global value "LANG", else the environment's LANG, else the system
// locale's name; cached once found.
QString kycCurrentLocale();
void kycSetCurrentLocale(const QString& locale);
// Installs "<name>.<locale>.qm" from "<directory>/l10n" ("." when empty).
bool kycLoadTranslation(const QString& locale, const QString& name, const QString& directory);
void kycLoadAllTranslations(const QString& locale, const QString& directory);
