// Fuzz target: the files the installer reads. The first byte chooses the
// reader, the rest is the file: 0 the set-up description (setup.xml), read
// by the set-up manager, whose components become handlers that are then
// asked for their names and texts; 1 the settings store, whose entries are
// read as settings and as lists; 2 a translation catalogue; 3 two version
// texts (installed and candidate, one per line), compared every way; 4 the
// mount table that the free-space statistics sample volumes from.
#include "cmake/fuzz_sandbox.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/msi/stp_versions.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/settings.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

// Drops Qt's messages, which malformed input would otherwise produce in bulk on each run.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Prepares the process once, on the first input, and returns the same sandbox from then on. Both
// statics are initialised in order, so the sandbox exists before the lambda uses its path.
const qm_fuzz::Sandbox& setUp()
{
    static const qm_fuzz::Sandbox box("installer", "input");
    static const bool ready = [] {
        qInstallMessageHandler(quiet);
        const QString config = QString::fromUtf8(box.sandbox().c_str()) + QStringLiteral("/config");
        // The settings paths must be redirected before any QSettings object is made; otherwise it
        // would use the real user's configuration.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
        ::setenv("QM_REGISTRY_DIR", (box.sandbox() + "/registry").c_str(), 1);
        kycMapInstallScope(false);
        kycSetCurrentLocale(QStringLiteral("de_DE"));
        TStpHandler::registerFactory();
        return true;
    }();
    (void)ready;
    return box;
}

// Replaces the file with the given bytes and reports a short write as failure. The file is closed
// when the function returns, so a reader opened next sees all of the data.
bool writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

void setupDescription(const QString& folder, const std::uint8_t* data, std::size_t size)
{
    const QString path = folder + QStringLiteral("/setup.xml");
    if (!writeFile(path, data, size))
        return;
    TStpManager manager(folder);
    manager.setConfigPath(path);
    manager.sidebarImage();
    manager.allPageNames();
    manager.browsePath();
    // The results are thrown away: the calls are made for the work they do on texts and attributes
    // taken from the input.
    for (int i = 0; i < manager.handlerCount(); ++i) {
        TStpHandler* handler = manager.handlerAt(i);
        handler->name();
        handler->displayName();
        handler->description();
        handler->group();
        handler->isVisible();
        handler->localizedMessage(QStringLiteral("install"));
    }
}

void settingsStore(const QString& folder, const std::uint8_t* data, std::size_t size)
{
    // The store's file: the organisation's name in the configuration folder.
    const QString config = folder + QStringLiteral("/config");
    QDir().mkpath(config);
    if (!writeFile(config + QStringLiteral("/Varnholt.conf"), data, size))
        return;
    // Made only after the file is written, because it takes its entries from there. With an
    // organisation and no application name it reads Varnholt.conf directly in the configuration
    // folder.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Varnholt"));
    for (const QString& key : settings.allKeys()) {
        const QString value = kycReadSetting(QLatin1Char('/') + key);
        kycDecodeStringList(value);
        // Decoding, encoding and decoding again sends arbitrary text through both directions,
        // though the lists are not compared.
        kycEncodeStringList(kycDecodeStringList(value));
    }
    kycGlobalStringList(QStringLiteral("components"));
}

void catalogue(const QString& folder, const std::uint8_t* data, std::size_t size)
{
    QDir().mkpath(folder + QStringLiteral("/l10n"));
    // The file name carries the locale and the catalogue name that the load asks for, so the three
    // have to be changed together.
    if (writeFile(folder + QStringLiteral("/l10n/setup.de_DE.qm"), data, size))
        kycLoadTranslation(QStringLiteral("de_DE"), QStringLiteral("setup.dll"), folder);
}

void versionTexts(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // Only the first newline separates: "3.1\n4.5" gives "3.1" and "4.5", while further newlines
    // stay in the candidate. Without a newline the whole text is the installed version and the
    // candidate is empty.
    const int newline = text.indexOf(QLatin1Char('\n'));
    const QString installed = newline < 0 ? text : text.left(newline);
    const QString candidate = newline < 0 ? QString() : text.mid(newline + 1);
    int major = 0, minor = 0, point = 0;
    // The parsed numbers are not used; the comparisons below start again from the texts.
    stpParseVersion(installed, major, minor, point);
    stpParseVersion(candidate, major, minor, point);
    for (bool ignorePoint : {false, true})
        for (bool ignoreMinor : {false, true}) {
            // Swapping the arguments must flip the sign, so a forward 1 requires a backward -1,
            // and 0 requires 0. A forward result of -100 is exempt from this rule. A mismatch
            // aborts the process, which the fuzzer records as a failing input.
            const int forward = CompareVersions(installed, candidate, ignorePoint, ignoreMinor);
            const int backward = CompareVersions(candidate, installed, ignorePoint, ignoreMinor);
            // One answer is the other turned round.
            if (forward != -100 && backward != -forward)
                std::abort();
        }
}

void mountTable(const QString& folder, const std::uint8_t* data, std::size_t size)
{
    const QString path = folder + QStringLiteral("/mounts");
    if (!writeFile(path, data, size))
        return;
    kycSetMountTable(path);
    kycMountPoints();
    kycVolumeOf(folder);
    // The table path outlasts this call, so it is pointed away from the sandbox file; otherwise a
    // later input could depend on what this one left behind.
    kycSetMountTable(QStringLiteral("/nonexistent/mounts"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The selector byte has to exist before data[0] is read. An input of one byte is fine: the
    // chosen reader then gets an empty file.
    if (size == 0)
        return 0;
    const qm_fuzz::Sandbox& box = setUp();
    const QString folder = QString::fromUtf8(box.sandbox().c_str());
    QDir().mkpath(folder);
    // The remainder gives every byte value a reader, for example 7 % 5 = 2 for the catalogue, so
    // no input is wasted on an unknown selector.
    switch (data[0] % 5) {
    case 0:
        setupDescription(folder, data + 1, size - 1);
        break;
    case 1:
        settingsStore(folder, data + 1, size - 1);
        break;
    case 2:
        catalogue(folder, data + 1, size - 1);
        break;
    case 3:
        versionTexts(data + 1, size - 1);
        break;
    default:
        mountTable(folder, data + 1, size - 1);
        break;
    }
    // The outer folder is checked before the sandbox is cleared, and both happen after every
    // reader, including those that returned early.
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
