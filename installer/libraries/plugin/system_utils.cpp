#include "installer/libraries/plugin/system_utils.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

extern char** environ;

QString kycCommandLineArgument(int index)
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> arguments = file.readAll().split('\0');
    // The table ends with a terminator, which leaves one empty entry.
    if (index < 0 || index >= arguments.size() - 1)
        return QString();
    return QString::fromUtf8(arguments[index]);
}

namespace {

// The nearest existing folder at or above the path, so that a folder about
// to be made is measured on the volume that will hold it.
QByteArray existingAncestor(const QString& path)
{
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(at) && at != QLatin1String("/"))
        at = QFileInfo(at).absolutePath();
    return QFile::encodeName(at);
}

bool volumeSpace(const QString& path, uint64_t& available, uint64_t& total)
{
    if (path.isEmpty())
        return false;
    struct statvfs info;
    if (statvfs(existingAncestor(path).constData(), &info) != 0)
        return false;
    available = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    total = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
    return true;
}

QString& mountTable()
{
    static QString path = QStringLiteral("/proc/self/mounts");
    return path;
}

// Mount points are written with octal escapes for blanks and the like.
QString unescapeMountPoint(const QByteArray& field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

KycCommandLauncher& restartLauncher()
{
    static KycCommandLauncher launcher = [](const QStringList& argv) {
        std::vector<QByteArray> bytes;
        for (const QString& argument : argv)
            bytes.push_back(argument.toLocal8Bit());
        std::vector<char*> pointers;
        for (QByteArray& argument : bytes)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawnp(&child, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
            return false;
        int status = 0;
        while (waitpid(child, &status, 0) < 0)
            if (errno != EINTR)
                return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    return launcher;
}

}  // namespace

uint32_t kycFreeDiskSpace(const QString& path, uint64_t unit)
{
    uint64_t available = 0;
    uint64_t total = 0;
    if (unit == 0 || !volumeSpace(path, available, total))
        return 0;
    return static_cast<uint32_t>(available / unit);
}

bool kycDiskSpace(const QString& path, double& freeBytes, double& totalBytes)
{
    uint64_t available = 0;
    uint64_t total = 0;
    if (!volumeSpace(path, available, total))
        return false;
    freeBytes = static_cast<double>(available);
    totalBytes = static_cast<double>(total);
    return true;
}

void kycSetMountTable(const QString& path) { mountTable() = path; }

QStringList kycMountPoints()
{
    QStringList points;
    QFile table(mountTable());
    if (!table.open(QIODevice::ReadOnly))
        return points;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const QString mountPoint = unescapeMountPoint(fields[1]);
        if (!points.contains(mountPoint))
            points << mountPoint;
    }
    return points;
}

QString kycVolumeOf(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString best;
    for (const QString& mountPoint : kycMountPoints()) {
        const bool holds = mountPoint == QLatin1String("/") || absolute == mountPoint ||
                           absolute.startsWith(mountPoint + QLatin1Char('/'));
        if (holds && mountPoint.size() > best.size())
            best = mountPoint;
    }
    return best;
}

bool kycSystemScope()
{
    const QByteArray asked = qgetenv("QM_MSI_SCOPE");
    if (!asked.isEmpty())
        return asked == "system";
    return geteuid() == 0 || kycGlobalValue(QStringLiteral("install_scope")) == QLatin1String("system");
}

QString kycInstallPrefix()
{
    if (kycSystemScope()) {
        const QString root = QString::fromLocal8Bit(qgetenv("QM_MSI_SYSTEM_ROOT"));
        return (root.startsWith(QLatin1Char('/')) ? root : QString()) + QStringLiteral("/opt/quillmarch");
    }
    QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Quillmarch");
}

QString kycSystemVolume() { return kycVolumeOf(kycInstallPrefix()); }

namespace {

int& exitStatus()
{
    static int status = 0;
    return status;
}

}  // namespace

void kycReportFailure(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    kycLog(QStringLiteral("Ending with a failure: ") + message);
    exitStatus() = 1;
}

int kycExitStatus() { return exitStatus(); }

QString kycTempVolume()
{
    QString temp = QString::fromLocal8Bit(qgetenv("TMPDIR"));
    if (temp.isEmpty())
        temp = QStringLiteral("/tmp");
    return kycVolumeOf(temp);
}

bool kycSleep(int milliseconds)
{
    if (milliseconds <= 0)
        return true;
    timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    return nanosleep(&wait, nullptr) == 0;
}

uint32_t kycTimeStamp()
{
    // 100-nanosecond intervals since 1601, as the file times count.
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t ticks = (static_cast<uint64_t>(now.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
                           static_cast<uint64_t>(now.tv_nsec) / 100;
    return static_cast<uint32_t>(ticks);
}

void kycSetRestartLauncher(KycCommandLauncher launcher) { restartLauncher() = std::move(launcher); }

bool kycRestartSystem(const QString& reason, int timeout)
{
    kycLog(QStringLiteral("Restarting the system (reason: %1, timeout: %2)").arg(reason).arg(timeout));
    // logind decides whether the user may reboot and asks the desktop's
    // programs to close first.
    return restartLauncher()({QStringLiteral("systemctl"), QStringLiteral("reboot")});
}

int kycProcessorArchitecture()
{
    struct utsname name;
    if (uname(&name) != 0)
        return 1;
    const QByteArray machine(name.machine);
    if (machine == "x86_64")
        return 3;
    if (machine == "ia64")
        return 2;
    return 1;
}

QString kycArchitectureName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("ia32");
    case 2:
        return QStringLiteral("ia64");
    case 3:
        return QStringLiteral("amd64");
    default:
        return QString();
    }
}

bool kycMatchesArchitecture(const QString& list)
{
    const QString running = kycArchitectureName(kycProcessorArchitecture()).toLower();
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return list.toLower().split(space, Qt::SkipEmptyParts).contains(running);
}
