#include "installer/libraries/plugin/path_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

bool kycIsWritable(const QString& path, bool keep)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isWritable();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    if (!keep)
        file.remove();
    return true;
}

bool kycCanCreateDirectory(const QString& path, bool keep)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isWritable();
    QDir parent = info.absoluteDir();
    if (!parent.mkdir(info.fileName()))
        return false;
    if (!keep)
        parent.rmdir(info.fileName());
    return true;
}

bool kycIsDirectoryEmpty(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

bool kycMakePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    if (absolute == QLatin1String("/"))
        return false;
    const QFileInfo cleaned(absolute);
    if (!kycMakePath(cleaned.absolutePath()))
        return false;
    return QDir(cleaned.absolutePath()).mkdir(cleaned.fileName()) || cleaned.isDir();
}

bool kycUniquePath(const QString& directory, QString& name, const QString& pattern, int& counter, int limit)
{
    const QDir folder(directory);
    if (!folder.exists())
        return false;
    QString candidate = name;
    for (;;) {
        if (counter > limit)
            return false;
        if (counter != 0 || candidate.isEmpty())
            candidate = pattern.arg(counter);
        const bool taken =
            QFileInfo::exists(folder.filePath(candidate)) || QFileInfo(folder.filePath(candidate)).isSymLink();
        ++counter;
        if (!taken) {
            name = candidate;
            return true;
        }
    }
}

bool kycSamePath(const QString& a, const QString& b)
{
    return QString(a).replace(QLatin1Char('\\'), QLatin1Char('/')) ==
           QString(b).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString kycShortPathName(const QString& path) { return path; }

QString kycExpandEnvironment(const QString& text)
{
    constexpr int kBufferCharacters = 1024;
    static const QRegularExpression variable(QStringLiteral("%([^%=]+)%"));
    QString out;
    int last = 0;
    for (auto it = variable.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QByteArray name = match.captured(1).toUtf8();
        out += text.mid(last, match.capturedStart() - last);
        out += qEnvironmentVariableIsSet(name.constData()) ? QString::fromUtf8(qgetenv(name.constData()))
                                                           : match.captured(0);
        last = match.capturedEnd();
    }
    out += text.mid(last);
    return out.size() < kBufferCharacters ? out : text;
}

bool kycPathAccepted(const QString&) { return true; }

namespace {

QString& appPath()
{
    static QString path;
    return path;
}

}  // namespace

void kycSetAppPath(const QString& path) { appPath() = path; }
QString kycAppPathValue() { return appPath(); }
