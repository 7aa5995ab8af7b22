#include "installer/libraries/io/file_entry.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/process.h"

#include <QFileInfo>
#include <QRegularExpression>

QString kycFileSettingsKey(const QString& absolutePath)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/.;:]"));
    return QString(absolutePath).replace(separators, QStringLiteral("_"));
}

TKycFile::TKycFile(const QString& path, int rank, bool enabled) : rank_(rank), enabled_(enabled)
{
    if (!path.isEmpty())
        setPath(path);
}

void TKycFile::setPath(const QString& path)
{
    path_ = path;
    const QString key = kycFileSettingsKey(absolutePath());
    if (kycGlobalIntValue(key + QStringLiteral("_disable")) != 0)
        enabled_ = false;
    if (comment_.isEmpty())
        comment_ = kycGlobalValue(key + QStringLiteral("_comment"));
}

void TKycFile::setComment(const QString& text)
{
    comment_ = text;
    kycSetGlobalString(kycFileSettingsKey(absolutePath()) + QStringLiteral("_comment"), text, true);
}

void TKycFile::setEnabled(bool enabled)
{
    enabled_ = enabled;
    kycSetGlobalInt(kycFileSettingsKey(absolutePath()) + QStringLiteral("_disable"), enabled ? 0 : 1, true);
}

QString TKycFile::absolutePath() const { return QFileInfo(path_).absoluteFilePath(); }

QString TKycFile::baseName() const { return QFileInfo(path_).baseName(); }

QString TKycFile::extension() const { return QFileInfo(path_).completeSuffix(); }

TKycProcess* TKycExecutable::createProcess(QObject* parent) const
{
    const QString kind = processKind_.isEmpty() ? baseName() : processKind_;
    return kycProcessFactory(kind)(absolutePath().toLocal8Bit().constData(), parent);
}
