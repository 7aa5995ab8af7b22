#include "installer/libraries/plugin/locale.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace {

QString& cachedLocale()
{
    static QString locale;
    return locale;
}

QString l10nFolder(const QString& directory)
{
    return QStringLiteral("%1/l10n").arg(directory.isEmpty() ? QStringLiteral(".") : directory);
}

}  // namespace

QString kycCurrentLocale()
{
    QString& locale = cachedLocale();
    if (!locale.isEmpty())
        return locale;
    locale = kycGlobalValue(QStringLiteral("LANG"));
    if (locale.isEmpty())
        locale = QString::fromLocal8Bit(qgetenv("LANG"));
    if (locale.isEmpty())
        locale = QLocale::system().name();
    if (locale.isEmpty())
        locale = QStringLiteral("en_US");
    return locale;
}

void kycSetCurrentLocale(const QString& locale) { cachedLocale() = locale; }

bool kycLoadTranslation(const QString& locale, const QString& name, const QString& directory)
{
    static const QRegularExpression library(QStringLiteral("^(.*?)(\\.dll|$)"));
    const QString catalogue = library.match(name).captured(1);
    const QString file = QStringLiteral("%1.%2.qm").arg(catalogue, locale);
    const QString folder = l10nFolder(directory);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator)) {
        kycLog(QStringLiteral("loading translation:%1 ").arg(file));
        return true;
    }
    kycLog(QStringLiteral("**** Could not load translation:%1 in %2").arg(file, folder));
    delete translator;
    return false;
}

void kycLoadAllTranslations(const QString& locale, const QString& directory)
{
    const QDir folder(l10nFolder(directory));
    for (const QString& file : folder.entryList({QStringLiteral("*.%1.qm").arg(locale)}, QDir::Files)) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file, folder.path()) && QCoreApplication::installTranslator(translator)) {
            kycLog(QStringLiteral("loading translation:%1 ").arg(file));
        } else {
            kycLog(QStringLiteral("**** Could not load translation:%1 in %2").arg(file, folder.path()));
            delete translator;
        }
    }
}
