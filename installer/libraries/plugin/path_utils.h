#pragma once
// Tests and creation of paths, and the application directory.
#include <QString>

// An existing path answers whether it is writable; otherwise a file (or
// directory) is made there to find out, and removed again unless keep.
bool kycIsWritable(const QString& path, bool keep);
bool kycCanCreateDirectory(const QString& path, bool keep);
bool kycIsDirectoryEmpty(const QString& directory);
// Makes the directory and every missing parent.
bool kycMakePath(const QString& path);
// The first name free in the directory: the given name, then the pattern
// with "%1" filled by the counter, up to the limit.
bool kycUniquePath(const QString& directory, QString& name, const QString& pattern, int& counter, int limit);
// File names are compared as the file system does: on Linux letter case
// matters; backslashes count as separators.
bool kycSamePath(const QString& a, const QString& b);
// There is no short form of a name here: the path itself.
QString kycShortPathName(const QString& path);
// "%VAR%" replaced by the environment's value; unknown names stay; the text
// itself when the result would not fit 1023 characters.
QString kycExpandEnvironment(const QString& text);
bool kycPathAccepted(const QString& path);
void kycSetAppPath(const QString& path);
QString kycAppPathValue();
