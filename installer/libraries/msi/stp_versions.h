#pragma once
// Version texts "major.minor.point" of products and of Windows Installer.
#include <QString>

// False when the first piece is not a decimal number; missing or
// non-numeric later pieces read as 0, pieces after the third are ignored.
bool stpParseVersion(const QString& text, int& major, int& minor, int& point);

// -1 installed older, 0 the same, 1 newer, -100 when either is invalid.
// ignoreMinor alone still compares the point numbers.
int CompareVersions(const QString& installed, const QString& candidate, bool ignorePoint, bool ignoreMinor);
