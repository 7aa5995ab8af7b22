#include "installer/libraries/install/instexe_handler.h"

#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/path_utils.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/setup/stp_manager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

TStpInstExeHandler::TStpInstExeHandler(TKycXmlNode* component, TStpManager* manager)
    : TStpHandler(component, manager, QStringLiteral("instexe"))
{
    const QString name = configValue(QStringLiteral("installer"));
    installer_ = name.isEmpty() ? QString() : resolvePath(name);
    kycLog(QStringLiteral("installer: %1").arg(installer_));
    installer_ = kycShortPathName(installer_);
    kycLog(QStringLiteral("installer short: %1").arg(installer_));
    commandLine_ = configValue(QStringLiteral("command_line"), QString());
}

TStpHandler* TStpInstExeHandler::create(TStpManager* manager, TKycXmlNode* component)
{
    return new TStpInstExeHandler(component, manager);
}

void TStpInstExeHandler::registerFactory() { TStpManager::registerHandlerFactory(QStringLiteral("instexe"), &create); }

STP::eStatus TStpInstExeHandler::status()
{
    if (storedStatus() == STP::Unknown) {
        if (installer_.isEmpty()) {
            setStatus(STP::Unavailable);
            setException(STP::Fatal, tr("Could not locate instexe executable (%1).").arg(installer_));
        } else {
            setStatus(STP::NotInstalled);
        }
    }
    return storedStatus();
}

bool TStpInstExeHandler::launchFailed()
{
    // A program that never ran or did not end by itself installed nothing.
    setStatus(STP::Failed);
    setException(STP::Fatal, tr("Could not launch executable (%1).").arg(installer_));
    emit aborted();
    return false;
}

bool TStpInstExeHandler::setup()
{
    if (!process_)
        process_ = new QProcess(this);
    const QFileInfo program(installer_);
    QStringList arguments = kycSplitCommandLine(commandLine_);
    kycLog(QStringLiteral("instexe: running >>>%1<<<")
               .arg((QStringList(program.fileName()) + arguments).join(QStringLiteral("---"))));
    emit background(style() == StyleFull);
    if (installer_.isEmpty() || !program.isFile())
        return launchFailed();
    // The child starts in the program's own folder, as installers expect.
    process_->setWorkingDirectory(program.absolutePath());
    process_->setProgram(program.absoluteFilePath());
    process_->setArguments(arguments);
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->start();
    if (!process_->waitForStarted(-1))
        return launchFailed();
    while (process_->state() != QProcess::NotRunning) {
        QCoreApplication::processEvents();
        process_->waitForFinished(100);
    }
    if (process_->exitStatus() != QProcess::NormalExit)
        return launchFailed();
    setStatus(process_->exitCode() == 0 ? STP::Installed : STP::Failed);
    if (storedStatus() == STP::Failed) {
        emit aborted();
        return false;
    }
    return true;
}
