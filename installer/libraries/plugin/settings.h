#pragma once
// The persistent settings store behind the symbol tables: string entries per
// user, kept by QSettings in the XDG configuration folder.
#include <QString>
#include <QStringList>

// A key without a leading "/" is a global name, kept under "/vpcw/global/".
QString kycSettingKey(const QString& key);
void kycWriteSetting(const QString& key, const QString& value, bool persist);
// The null string when the entry is absent.
QString kycReadSetting(const QString& key);

// A list as one string: items joined by ":", with ":", "!", "{" and "}"
// inside an item written as "!{code}".
QString kycEncodeStringList(const QStringList& list);
QStringList kycDecodeStringList(const QString& text);
