/*
 * Decides whether the installed Windows Installer is new enough and, if not, runs its
 * redistributable. The constructor takes the program, the required version and an optional command
 * line from the component's configuration. status() finds the installed library through the
 * registry, loads it to ask for its version and compares major and minor with the required pair.
 * setup() closes the shared library, runs the program to its end and turns the exit code into a
 * stored status. That status is what later calls of status() return, and finish() derives the
 * return value of setup() from it.
 */
#include "installer/libraries/msi/stp_inst_msi_handler.h"

#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/msi/stp_msi_library.h"
#include "installer/libraries/msi/stp_versions.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/path_utils.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/setup/stp_manager.h"
#include "platform/msi/msi_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <dlfcn.h>

#include <cerrno>

namespace {

// "Success, restart required". Exit statuses have 8 bits here, so a
// redistributable's 3010 arrives as its low byte.
constexpr int kRebootRequired = 3010;

}  // namespace

TStpInstMsiHandler::TStpInstMsiHandler(TKycXmlNode* component, TStpManager* manager)
    : TStpHandler(component, manager, QStringLiteral("msiRuntime"))
{
    const QString name = configValue(QStringLiteral("installer"));
    // A missing name stays empty instead of being resolved as a path, because status() recognises
    // an absent installer by the empty text.
    installer_ = name.isEmpty() ? QString() : resolvePath(name);
    kycLog(QStringLiteral("installer: %1").arg(installer_));
    installer_ = kycShortPathName(installer_);
    kycLog(QStringLiteral("installer short: %1").arg(installer_));
    requiredVersion_ = configValue(QStringLiteral("version"), QStringLiteral("2.0"));
    commandLine_ = configValue(QStringLiteral("command_line"), QString());
    setRunFirst(true);
}

TStpHandler* TStpInstMsiHandler::create(TStpManager* manager, TKycXmlNode* component)
{
    return new TStpInstMsiHandler(component, manager);
}

void TStpInstMsiHandler::registerFactory()
{
    TStpManager::registerHandlerFactory(QStringLiteral("msiRuntime"), &create);
}

QString TStpInstMsiHandler::installedMsiPath()
{
    // Only read: the search must not need write access to the store.
    TRegKey key(w32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer"),
                w32::KEY_READ);
    QString location;
    // A missing key, a value that does not fit the limit of 1024 and an empty location all give an
    // empty path, which callers take as "not installed".
    if (key.open() != 0 || key.readString(QStringLiteral("InstallerLocation"), location, 1024) != 0 ||
        location.isEmpty())
        return QString();
    return QStringLiteral("%1\\msi.dll").arg(location);
}

QString TStpInstMsiHandler::msiFileVersion(const QString& file)
{
    // The stand-in reports its version through an export instead of a
    // version resource.
    QString version;
    // The error code is kept for the log line: ENOENT as long as nothing was loaded, ENOEXEC once
    // a library was loaded but gave no version.
    int failure = ENOENT;
    const QString path = file.isEmpty() ? QString() : TStpMsiLibrary::loadablePath(file);
    void* module = path.isEmpty() ? nullptr : dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (module) {
        // fromLatin1() copies the text, which matters because the returned pointer may lie inside
        // the module and dangle after dlclose().
        if (auto report = reinterpret_cast<PFN_QmMsiFileVersion>(dlsym(module, "QmMsiFileVersion")))
            version = QString::fromLatin1(report());
        failure = ENOEXEC;
        dlclose(module);
    }
    if (version.isEmpty())
        kycLog(QStringLiteral("Could not retrieve msi version string: %1").arg(errorText(failure)));
    return version;
}

QPair<int, int> TStpInstMsiHandler::runtimeVersion(const QString& text)
{
    int major = 0, minor = 0, point = 0;
    // The point number is parsed but dropped, so versions that differ only there count as equal.
    if (!stpParseVersion(text, major, minor, point))
        return {0, 0};
    return {major, minor};
}

QPair<int, int> TStpInstMsiHandler::required() const { return runtimeVersion(requiredVersion_); }

STP::eStatus TStpInstMsiHandler::status()
{
    // Only an unknown status is worked out; afterwards the stored one is returned, so neither the
    // registry nor the library is read again, and a result set by setup() stands.
    if (storedStatus() != STP::Unknown)
        return storedStatus();
    const QPair<int, int> needed = required();
    if (installer_.isEmpty()) {
        setException(STP::Fatal,
                     QCoreApplication::translate("TStpInstMsiHandler", "Could not locate instmsi executable (%1)")
                         .arg(installer_));
        return storedStatus();
    }
    const QPair<int, int> installed = runtimeVersion(msiFileVersion(installedMsiPath()));
    // (0, 0) means no version could be read, which is kept apart from a version that is merely too
    // old.
    if (installed == qMakePair(0, 0))
        setStatus(STP::Unavailable);
    else
        setStatus(installed >= needed ? STP::Installed : STP::NotInstalled);
    return storedStatus();
}

// Common exit of setup(). Callers set the status first, since a stored Failed is what triggers
// aborted() and the false result.
bool TStpInstMsiHandler::finish()
{
    if (storedStatus() == STP::Failed) {
        emit aborted();
        return false;
    }
    return true;
}

bool TStpInstMsiHandler::setup()
{
    // Only the major version selects the default switches, and a configured command line is never
    // replaced. A required text that is no version gives 0 and so falls into the "/q" case; a
    // major of 4 or more gets no default.
    const int needed = required().first;
    if (commandLine_.isEmpty()) {
        if (needed == 3)
            commandLine_ = QStringLiteral("/quiet /norestart");
        else if (needed == 2)
            commandLine_ = QStringLiteral("/q /c:\"msiinst /delayrebootq\"");
        else if (needed < 2)
            commandLine_ = QStringLiteral("/q");
    }
    if (!process_)
        process_ = new QProcess(this);
    const QFileInfo program(installer_);
    const QString fileName = program.fileName();
    // From here on installer_ holds the folder, which serves as working directory and appears in
    // the error texts. The full path of the program remains available through the QFileInfo.
    installer_ = program.absolutePath();
    QDir::setCurrent(installer_);
    // The file name is put in front for the log only; mid(1) below removes it again, because
    // QProcess supplies the program name itself.
    const QStringList arguments = QStringList(fileName) + kycSplitCommandLine(commandLine_);
    kycLog(QStringLiteral("instmsi: running >>>%1<<<").arg(arguments.join(QStringLiteral("---"))));
    // The library file may be replaced by the run.
    stpMsiLibrary()->close();

    process_->setWorkingDirectory(installer_);
    process_->setProgram(program.absoluteFilePath());
    process_->setArguments(arguments.mid(1));
    // Output goes straight to this process's own streams, so nothing has to be read from the child
    // while it runs.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    bool started = false;
    // A missing file is never started, so it ends in the same launch failure as a start that
    // QProcess reports as unsuccessful.
    if (!fileName.isEmpty() && program.isFile()) {
        process_->start();
        started = process_->waitForStarted(-1);
    }
    if (!started) {
        setStatus(STP::Failed);
        setException(STP::Fatal,
                     QCoreApplication::translate("TStpInstMsiHandler",
                                                 "Could not launch Microsoft Installer Runtime installation (%1).")
                         .arg(installer_));
        return finish();
    }
    // Waits in slices of at most 100 ms and handles events in between, so the user interface stays
    // responsive during a long installation.
    while (process_->state() != QProcess::NotRunning) {
        QCoreApplication::processEvents();
        process_->waitForFinished(100);
    }
    if (process_->exitStatus() != QProcess::NormalExit) {
        // A redistributable that crashed or was killed installed nothing we can trust.
        setStatus(STP::Failed);
        setException(STP::Fatal,
                     QCoreApplication::translate("TStpInstMsiHandler",
                                                 "Microsoft Installer Runtime installation ended abnormally (%1).")
                         .arg(installer_));
        return finish();
    }
    // Read only after the normal exit was established, as the exit code of a crashed process has
    // no meaning.
    const int exitCode = process_->exitCode();
    if (exitCode == 0) {
        setStatus(STP::Installed);
    } else if (exitCode == kRebootRequired || exitCode == (kRebootRequired & 0xFF)) {
        kycLog(QStringLiteral("instmsihandler: msi process indicated a reboot is required"));
        stpManager()->setNeedReboot();
        // The location is looked up again after the run, since the redistributable may have
        // changed it. Without one there is nothing to reload, and the step fails although the
        // program itself reported success.
        const QString location = installedMsiPath();
        if (!location.isEmpty()) {
            stpMsiLibrary()->reload(location);
            setStatus(STP::Installed);
        } else {
            setException(STP::Fatal, localizedMessage(QCoreApplication::translate(
                                         "TStpInstMsiHandler",
                                         " Could not reload Microsoft Installer after updating it. Please "
                                         "reboot and try the installation again.")));
            setStatus(STP::Failed);
        }
    } else {
        setStatus(STP::Failed);
    }
    return finish();
}
