#pragma once
// Questions to the system: command line, disks and volumes, time, the
// processor, and restarting the computer.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

QString kycCommandLineArgument(int index);

// Bytes available to the caller on the volume holding the path, divided by
// unit and cut to 32 bits; 0 on failure.
uint32_t kycFreeDiskSpace(const QString& path, uint64_t unit);
bool kycDiskSpace(const QString& path, double& freeBytes, double& totalBytes);
// The mount points of the mount table, in its order, once each.
QStringList kycMountPoints();
// The mount point holding a path, from the mount table.
QString kycVolumeOf(const QString& path);
// The volume of the install prefix and that of the temporary folder.
QString kycSystemVolume();
QString kycTempVolume();
// The mount table read by the volume functions (/proc/self/mounts); tests
// give a file of their own.
void kycSetMountTable(const QString& path);
// Where the installer puts the program: /opt/quillmarch for a system-wide
// install (as root, or with the global value install_scope=system), else the
// user's data folder. QM_MSI_SCOPE ("user" or "system"), which the Windows
// Installer stand-in obeys, overrides both when set, and QM_MSI_SYSTEM_ROOT
// moves the system folder below another root as it does for the stand-in.
bool kycSystemScope();
QString kycInstallPrefix();

// A failure that ends the installer: the message goes to the console (a box,
// where there is one, is the caller's) and the program's exit status becomes
// non-zero, so that a run nobody watches still tells.
void kycReportFailure(const QString& message);
// 0, or 1 once a failure was reported.
int kycExitStatus();

bool kycSleep(int milliseconds);
uint32_t kycTimeStamp();

// Asks the system for an ordinary reboot (never a forced one that would kill
// other programs' unsaved work).
bool kycRestartSystem(const QString& reason, int timeout);
// Runs the reboot command; tests record it instead.
using KycCommandLauncher = std::function<bool(const QStringList& argv)>;
void kycSetRestartLauncher(KycCommandLauncher launcher);

// 1 ia32, 2 ia64, 3 amd64.
int kycProcessorArchitecture();
QString kycArchitectureName(int code);
bool kycMatchesArchitecture(const QString& list);
