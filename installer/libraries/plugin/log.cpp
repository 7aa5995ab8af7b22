#include "installer/libraries/plugin/log.h"

#include <QDateTime>
#include <QDebug>
#include <QTextStream>

TKycLog::TKycLog(const QString& path, bool append) : append_(append)
{
    if (!path.isEmpty())
        open(path);
}

void TKycLog::open(const QString& path)
{
    qDebug().noquote() << QStringLiteral("@@@@@@@@ opening log") + path;
    if (file_.isOpen() && path == path_)
        return;
    close();
    path_ = path;
    if (!path_.isEmpty())
        open();
}

void TKycLog::open()
{
    if (file_.isOpen())
        return;
    file_.setFileName(path_);
    const QIODevice::OpenMode mode =
        append_ ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    file_.open(mode | QIODevice::Text);
}

void TKycLog::close()
{
    if (file_.isOpen())
        file_.close();
}

void TKycLog::writeLine(const QString& text)
{
    if (!file_.isOpen())
        return;
    QTextStream stream(&file_);
    stream << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")) << " : " << text << "\n";
    stream.flush();
    file_.flush();
}

void TKycLog::debug(const QString& msg) { writeLine(msg); }

void TKycLog::error(const QString& msg)
{
    qDebug().noquote() << QStringLiteral("ERROR: %1").arg(msg);
    writeLine(QStringLiteral("ERROR ") + msg);
}

TKycLog& kycLogInstance()
{
    static TKycLog log;
    return log;
}

void kycLog(const QString& text) { kycLogInstance().debug(text); }
void kycLogError(const QString& text) { kycLogInstance().error(text); }
