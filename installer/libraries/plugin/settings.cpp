#include "installer/libraries/plugin/settings.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

QSettings::Format const kFormat = QSettings::NativeFormat;
const char kOrganisation[] = "Varnholt";

}  // namespace

QString kycSettingKey(const QString& key)
{
    return key.startsWith(QLatin1Char('/')) ? key : QStringLiteral("/vpcw/global/%1").arg(key);
}

void kycWriteSetting(const QString& key, const QString& value, bool persist)
{
    if (!persist)
        return;
    QSettings settings(kFormat, QSettings::UserScope, QLatin1String(kOrganisation));
    settings.setValue(kycSettingKey(key), value);
}

QString kycReadSetting(const QString& key)
{
    QSettings settings(kFormat, QSettings::UserScope, QLatin1String(kOrganisation));
    const QVariant value = settings.value(kycSettingKey(key));
    return value.isValid() ? value.toString() : QString();
}

QString kycEncodeStringList(const QStringList& list)
{
    QStringList items;
    for (const QString& item : list) {
        QString encoded;
        for (QChar c : item) {
            if (c == QLatin1Char(':') || c == QLatin1Char('!') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                encoded += QStringLiteral("!{%1}").arg(c.unicode());
            else
                encoded += c;
        }
        items << encoded;
    }
    return items.join(QLatin1Char(':'));
}

QStringList kycDecodeStringList(const QString& text)
{
    static const QRegularExpression code(QStringLiteral("!\\{(\\d+)\\}"));
    QStringList list;
    for (const QString& item : text.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        QString decoded;
        int last = 0;
        for (auto it = code.globalMatch(item); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            decoded += item.mid(last, match.capturedStart() - last);
            decoded += QChar(static_cast<char16_t>(match.captured(1).toUInt()));
            last = match.capturedEnd();
        }
        decoded += item.mid(last);
        list << decoded;
    }
    return list;
}
