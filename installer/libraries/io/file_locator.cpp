#include "installer/libraries/io/file_locator.h"

#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/path_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

TKycExecutableLocator::TKycExecutableLocator(TKycExecutableList* list, const QString& name, QObject* parent)
    : TKycFileLocator(list, parent), name_(name)
{}

void TKycExecutableLocator::found(TKycFile* entry)
{
    TKycFileLocator::found(entry);
    auto* executable = dynamic_cast<TKycExecutable*>(entry);
    if (!executable)
        return;
    if (!processKind_.isEmpty())
        executable->setProcessKind(processKind_);
    if (!labelText_.isEmpty())
        executable->setLabelText(labelText_);
}

int TKycExecutableLocator::searchAppPaths()
{
    // A lookup only: the key is opened for reading.
    TRegKey appPaths(w32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"),
                     w32::KEY_READ);
    if (appPaths.open() != 0)
        return 0;
    TRegKey entry;
    if (appPaths.openSubkey(name_, entry) != 0)
        return 0;
    QString path;
    if (entry.readString(QString(), path, 260) != 0 || path.isEmpty())
        return 0;
    TKycFile* file = list()->createEntry(QFileInfo(path).absoluteFilePath());
    if (!file)
        return 0;
    found(file);
    return 1;
}

int TKycExecutableLocator::search()
{
    int count = useAppPaths_ ? searchAppPaths() : 0;
    QString searchPath = searchPath_;
    if (searchPath.isEmpty())
        searchPath = QString::fromLocal8Bit(qgetenv("PATH"));
    for (const QString& folder : searchPath.split(QLatin1Char(':'))) {
        const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
        kycLog(QStringLiteral("Location: %1").arg(dir.absolutePath()));
        QString candidate = dir.absoluteFilePath(name_);
        kycLog(QStringLiteral("Path: %1").arg(candidate));
        QSet<QString> followed;
        while (QFileInfo(candidate).isSymLink()) {
            const QString target = QFileInfo(candidate).symLinkTarget();
            followed.insert(candidate);
            if (followed.contains(target)) {
                kycLog(QStringLiteral("Found a symbolic link cycle. Ignoring: %1")
                           .arg(QStringList(followed.values()).join(QLatin1Char(' '))));
                break;
            }
            kycLog(QStringLiteral("    %1 is a symbolic link to %2").arg(candidate, target));
            candidate = target;
        }
        const QFileInfo info(candidate);
        if (!info.exists() || !info.isFile() || !info.isExecutable())
            continue;
        kycLog(QStringLiteral("*** Found: %1").arg(info.absoluteFilePath()));
        TKycFile* entry = list()->createEntry(info.absoluteFilePath());
        if (!entry)
            continue;
        entry->setIconName(QStringLiteral("%1.png").arg(name_));
        found(entry);
        ++count;
    }
    return count;
}

QString kycAppPath()
{
    static QString cached;
    if (!cached.isEmpty())
        return cached;
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    const QString folder = QFileInfo(program.canonicalFilePath()).absolutePath();
    if (program.canonicalFilePath().isEmpty())
        return QString();
    kycLog(QStringLiteral("found directory: %1").arg(folder));
    kycSetAppPath(folder);
    cached = folder;
    return cached;
}
