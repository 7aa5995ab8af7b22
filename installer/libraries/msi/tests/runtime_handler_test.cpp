// The "msiRuntime" handler: the installed runtime's version against the
// required one, the redistributable run as a child, and the library
// reloaded from where the update put it.
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/msi/stp_inst_msi_handler.h"
#include "installer/libraries/msi/stp_msi_library.h"
#include "installer/libraries/msi/tests/msi_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cstdlib>

namespace {

// The helpers play both sides of a runtime update: a shell script takes the part of the
// redistributable, and the registry value InstallerLocation says where the installed runtime lies.
class RuntimeHandlerTest : public MsiTest {
protected:
    // A redistributable that writes its arguments, one a line, and ends as told.
    QString redistributable(const QString& ending)
    {
        // The ending is a line of shell code and decides the exit status. The script truncates
        // arguments.txt on each run, so a run without arguments leaves an empty file.
        return write(QStringLiteral("redist/instmsi.sh"),
                     QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"%1\"\n%2\n")
                         .arg(path(QStringLiteral("arguments.txt")), ending)
                         .toUtf8(),
                     true);
    }
    QString arguments() const
    {
        QFile file(path(QStringLiteral("arguments.txt")));
        // The marker tells a script that never ran from one that ran with no arguments, which
        // gives an empty text.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<not run>");
    }
    TStpInstMsiHandler* loadRuntime(const QString& installer, const QString& extra = QString())
    {
        load(QStringLiteral("<component><handler>msiRuntime</handler><display_name>Installer</display_name>"
                            "<installer>%1</installer>%2</component>")
                 .arg(installer, extra));
        return qobject_cast<TStpInstMsiHandler*>(handler());
    }
    static void setInstallerLocation(const QString& folder)
    {
        TRegKey key(w32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer"),
                    w32::KEY_ALL_ACCESS);
        ASSERT_EQ(key.openOrCreate(), 0);
        key.writeString(QStringLiteral("InstallerLocation"), folder);
    }
    // An installed runtime reporting this version.
    void installRuntime(const char* version)
    {
        // The fake library reads this variable each time it is asked for its version. It stays set
        // after restart(), so a row without a runtime depends on the missing InstallerLocation,
        // not on the variable.
        setenv("QM_FAKE_MSI_VERSION", version, 1);
        const QString folder = path(QStringLiteral("system32"));
        QDir().mkpath(folder);
        // QFile::copy does not overwrite, and restart() leaves the copy of an earlier row in
        // place.
        QFile::remove(folder + QStringLiteral("/libqmmsi.so"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_MSI_FAKE_LIBRARY), folder + QStringLiteral("/libqmmsi.so")));
        setInstallerLocation(folder);
    }
};

}  // namespace

TEST_F(RuntimeHandlerTest, StatusComparesMajorAndMinorAsNumbers)
{
    struct Row {
        const char* installed;  // null: no runtime recorded
        const char* required;
        STP::eStatus expected;
    };
    // Only major and minor count: 3.1.4000.2435 satisfies 3.1 but not 3.2. The 3.10 row would fail
    // as a text comparison, where "3.10" sorts before "3.9". A version that cannot be read is
    // treated like no runtime at all.
    const Row rows[] = {
        {"3.1.4000.2435", "3.1", STP::Installed},   {"3.1.4000.2435", "3.2", STP::NotInstalled},
        {nullptr, "2.0", STP::Unavailable},         {"3.10.0.0", "3.9", STP::Installed},
        {"3.10.0.0", "4.0", STP::NotInstalled},     {"4.5.6001.22159", "4.5", STP::Installed},
        {"not a version", "2.0", STP::Unavailable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.installed ? row.installed : "none") + " for " + row.required);
        if (row.installed)
            installRuntime(row.installed);
        TStpInstMsiHandler* runtime =
            loadRuntime(redistributable(QStringLiteral("exit 0")),
                        QStringLiteral("<version>%1</version>").arg(QLatin1String(row.required)));
        EXPECT_TRUE(runtime->runFirst());
        EXPECT_EQ(runtime->status(), row.expected);
        // Asking for the status must not start the redistributable.
        EXPECT_EQ(arguments(), QStringLiteral("<not run>"));
        restart();
    }
}

TEST_F(RuntimeHandlerTest, TheRequiredVersionChoosesTheArguments)
{
    struct Row {
        const char* required;
        const char* arguments;
    };
    // Each line of the expected text is one argument as the script received it. The last row
    // expects an empty file, not the marker, so the script did run, and it replaced what the row
    // before had written.
    const Row rows[] = {
        // The framework's splitting keeps quotes that do not open an argument.
        {"2.0", "/q\n/c:\"msiinst\n/delayrebootq\"\n"},
        {"3.1", "/quiet\n/norestart\n"},
        {"1.1", "/q\n"},
        {"4.5", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.required);
        TStpInstMsiHandler* runtime = loadRuntime(redistributable(QStringLiteral("exit 0")),
                                                  QStringLiteral("<version>%1</version>").arg(row.required));
        QSignalSpy changes(runtime, &TStpHandler::stateChange);
        EXPECT_TRUE(runtime->setup());
        EXPECT_EQ(lastStoredStatus(changes), STP::Installed);
        EXPECT_EQ(arguments(), QLatin1String(row.arguments));
        // The handler makes the redistributable's folder the working folder of the whole process,
        // and it is still set after setup() returns.
        EXPECT_EQ(QDir::currentPath(), path(QStringLiteral("redist")));
        EXPECT_TRUE(logText().contains(QStringLiteral("instmsi: running >>>instmsi.sh")));
        restart();
    }
}

TEST_F(RuntimeHandlerTest, ARestartExitReloadsTheLibraryFromItsNewPlace)
{
    const QString updated = QFileInfo(QStringLiteral(QM_MSI_SECOND_LIBRARY)).absolutePath();
    // Writing the new location beforehand takes the place of what a real update would do, as the
    // script itself changes nothing in the registry.
    setInstallerLocation(updated);
    TStpInstMsiHandler* runtime = loadRuntime(redistributable(QStringLiteral("exit 3010")));
    QSignalSpy changes(runtime, &TStpHandler::stateChange);
    EXPECT_TRUE(runtime->setup());
    EXPECT_EQ(lastStoredStatus(changes), STP::Installed);
    EXPECT_TRUE(runtime->stpManager()->needReboot());
    // The library keeps the path in its Windows form; turning it into the file to load is the work
    // of loadablePath().
    EXPECT_EQ(stpMsiLibrary()->path(), updated + QStringLiteral("\\msi.dll"));
    auto version = reinterpret_cast<PFN_QmMsiFileVersion>(stpMsiLibrary()->resolve("QmMsiFileVersion"));
    ASSERT_TRUE(version);
    // The path is just a text, so the version reported by the resolved function is what shows that
    // the second build is really loaded.
    EXPECT_STREQ(version(), "5.1.0.7");
}

TEST_F(RuntimeHandlerTest, ARestartExitWithoutANewPlaceFails)
{
    // The store has no InstallerLocation here, so the handler has no place to reload from.
    TStpInstMsiHandler* runtime = loadRuntime(redistributable(QStringLiteral("exit 3010")));
    QSignalSpy aborted(runtime, &TStpHandler::aborted);
    EXPECT_FALSE(runtime->setup());
    EXPECT_EQ(aborted.size(), 1);
    EXPECT_TRUE(runtime->exceptionText().contains(QStringLiteral("Could not reload Microsoft Installer")));
    // The restart advice is kept although the component failed.
    EXPECT_TRUE(runtime->stpManager()->needReboot());
}

TEST_F(RuntimeHandlerTest, FailedRunsFailTheComponent)
{
    struct Row {
        const char* ending;
        const char* message;  // empty: the component fails without one
    };
    // The first script ends normally with an error code and leaves no text. In the second the
    // shell kills itself, since $$ is its own process number, and that counts as an abnormal end
    // with a message.
    const Row rows[] = {
        {"exit 1603", ""},
        {"kill -KILL $$", "Microsoft Installer Runtime installation ended abnormally"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ending);
        TStpInstMsiHandler* runtime = loadRuntime(redistributable(QLatin1String(row.ending)));
        QSignalSpy changes(runtime, &TStpHandler::stateChange);
        EXPECT_FALSE(runtime->setup());
        EXPECT_EQ(lastStoredStatus(changes), STP::Failed);
        if (*row.message)
            EXPECT_TRUE(runtime->exceptionText().startsWith(QLatin1String(row.message)));
        else
            EXPECT_TRUE(runtime->exceptionText().isEmpty());
        restart();
    }
}

TEST_F(RuntimeHandlerTest, AMissingRedistributableIsReportedAndCannotStart)
{
    // An empty installer element leaves no file to run. The status check reports this and answers
    // Unknown.
    TStpInstMsiHandler* runtime = loadRuntime(QString());
    QSignalSpy messages(runtime, &TStpHandler::exceptionMessage);
    EXPECT_EQ(runtime->status(), STP::Unknown);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(runtime->exceptionText().startsWith(QStringLiteral("Could not locate instmsi executable")));
    QSignalSpy changes(runtime, &TStpHandler::stateChange);
    EXPECT_FALSE(runtime->setup());
    EXPECT_EQ(lastStoredStatus(changes), STP::Failed);
    // setup() still tries to launch, and its own failure text takes the place of the one from the
    // status check.
    EXPECT_TRUE(runtime->exceptionText().startsWith(
        QStringLiteral("Could not launch Microsoft Installer Runtime installation")));
}
