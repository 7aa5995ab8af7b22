// Quillmarch-setup run the way a new user runs it: a copy of the program,
// with the Windows Installer stand-in and its msiexec beside it, in a
// folder of its own; Qt's offscreen platform; a preloaded driver that ticks
// what is offered and presses Next; private HOME and XDG folders and no
// QM_MSI_SCOPE. When the tests run as root, the ordinary user is the
// unprivileged "nobody", the installer started under setpriv.
#include "installer/libraries/msi/tests/msi_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

const QString kRefusal = QStringLiteral("You must have administrator privileges to install this software.");
const QString kDesktopFile = QStringLiteral("quillmarch-quillmarch.desktop");
const QString kBoxSeen = QStringLiteral("wizard-driver: box: ");
constexpr int kRunLimitMs = 300000;

struct Outcome {
    bool ended = false;  // on its own, not killed at the limit
    int exitCode = -1;
    QString out;
    QString err;
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome)
{
    return stream << "exit " << outcome.exitCode << (outcome.ended ? "" : " (killed)") << "\n--- out\n"
                  << outcome.out.toStdString() << "--- err\n"
                  << outcome.err.toStdString();
}

// Anyone may pass through every folder on the way to this one.
bool traversableByAll(const QString& folder)
{
    for (QString step = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());; step = QFileInfo(step).path()) {
        struct stat info;
        if (stat(QFile::encodeName(step).constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
            return false;
        if (step == QLatin1String("/"))
            return true;
    }
}

void chownTree(const QString& folder, uid_t user, gid_t group)
{
    ASSERT_EQ(lchown(QFile::encodeName(folder).constData(), user, group), 0);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(lchown(QFile::encodeName(it.next()).constData(), user, group), 0);
}

// The command of a desktop entry's Exec line, its arguments unquoted and its
// field codes (the files to open) left out.
QStringList execCommand(const QString& entryFile)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString value;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Exec=")))
            value = line.mid(5);
    // The entry's own escapes first, then the quoting of the command.
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('s')   ? QChar(' ')
                    : next == QLatin1Char('n') ? QChar('\n')
                    : next == QLatin1Char('t') ? QChar('\t')
                                               : next;
        } else {
            text += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool started = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            quoted = c == QLatin1Char('"');
            if (!quoted)
                current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    QStringList command;
    for (const QString& argument : arguments)
        if (argument.size() != 2 || argument[0] != QLatin1Char('%') || !QStringLiteral("fFuUick").contains(argument[1]))
            command << QString(argument).replace(QLatin1String("%%"), QLatin1String("%"));
    return command;
}

class SetupProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        application_ = std::make_unique<QCoreApplication>(argc_, argv_);
        // The unprivileged user must reach the sandbox.
        QString base = QDir::tempPath();
        if (!traversableByAll(base))
            base = QStringLiteral("/tmp");
        sandbox_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/setup-program-XXXXXX"));
        ASSERT_TRUE(sandbox_->isValid());
        for (const char* name : {"home", "config", "data", "cache", "tmp", "download", "system"})
            ASSERT_TRUE(QDir(folder()).mkpath(QLatin1String(name)));
        // What the user downloads, and the user the tests put in front of it.
        for (const QString& file :
             {QStringLiteral(QM_PACKAGE_FOLDER "/Quillmarch-setup"), QStringLiteral(QM_PACKAGE_FOLDER "/libqmmsi.so"),
              QStringLiteral(QM_PACKAGE_FOLDER "/qmmsiexec"), QStringLiteral(QM_WIZARD_DRIVER)})
            ASSERT_TRUE(QFile::copy(file, path(QStringLiteral("download/")) + QFileInfo(file).fileName()))
                << qPrintable(file);
        ordinaryUser_ = geteuid();
        ordinaryGroup_ = getegid();
        if (geteuid() == 0) {
            setpriv_ = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            ASSERT_FALSE(setpriv_.isEmpty()) << "setpriv (util-linux) runs the installer as an ordinary user";
            const passwd* nobody = getpwnam("nobody");
            ordinaryUser_ = nobody ? nobody->pw_uid : 65534;
            ordinaryGroup_ = nobody ? nobody->pw_gid : 65534;
            chownTree(folder(), ordinaryUser_, ordinaryGroup_);
            ASSERT_EQ(lchown(QFile::encodeName(path(QStringLiteral("system"))).constData(), 0, 0), 0);
        }
        // The system-wide folders: redirected here, and closed to an ordinary user.
        ASSERT_EQ(chmod(QFile::encodeName(path(QStringLiteral("system"))).constData(), 0555), 0);
    }
    void TearDown() override
    {
        if (sandbox_)
            chmod(QFile::encodeName(path(QStringLiteral("system"))).constData(), 0755);
        sandbox_.reset();
        application_.reset();
    }

    QString folder() const { return sandbox_->path(); }
    QString path(const QString& name) const { return sandbox_->filePath(name); }

    // The leak checker's suppression file sits in the source tree, which may
    // lie in a folder only the tests' own user can enter (a CI clone in a
    // private temporary folder): the ordinary user reads a copy in the sandbox.
    void giveLeakSuppressionsToOrdinaryUser(QProcessEnvironment& environment) const
    {
        static const QRegularExpression suppressions(QStringLiteral("(^|:)suppressions=([^:]+)"));
        QString options = environment.value(QStringLiteral("LSAN_OPTIONS"));
        const QRegularExpressionMatch match = suppressions.match(options);
        if (!match.hasMatch())
            return;
        const QString copy = path(QStringLiteral("lsan.supp"));
        QFile::remove(copy);
        if (!QFile::copy(match.captured(2), copy))
            return;
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        options.replace(match.capturedStart(2), match.capturedLength(2), copy);
        environment.insert(QStringLiteral("LSAN_OPTIONS"), options);
    }
    static bool runningAsRoot() { return geteuid() == 0; }

    // Runs a program with the sandbox's environment, as the ordinary user or
    // as the tests' own one, with more variables or the driver preloaded.
    Outcome run(QStringList command, bool asOrdinaryUser, const QStringList& more = {}, bool driven = false) const
    {
        const uid_t user = asOrdinaryUser ? ordinaryUser_ : geteuid();
        const QString runtime = path(QStringLiteral("run-%1").arg(user));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (lchown(QFile::encodeName(runtime).constData(), user, asOrdinaryUser ? ordinaryGroup_ : getegid()) != 0)
            return {};
        QProcessEnvironment environment;
        const QProcessEnvironment outside = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"PATH", "LC_ALL", "LANG", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (outside.contains(QLatin1String(name)))
                environment.insert(QLatin1String(name), outside.value(QLatin1String(name)));
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QM_MSI_SYSTEM_ROOT"), path(QStringLiteral("system")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (driven) {
            environment.insert(
                QStringLiteral("LD_PRELOAD"),
                path(QStringLiteral("download/")) + QFileInfo(QStringLiteral(QM_WIZARD_DRIVER)).fileName());
            // Under AddressSanitizer the preloaded driver comes before its run-time library.
            environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                                   QStringLiteral(":verify_asan_link_order=0"));
        }
        for (const QString& definition : more)
            environment.insert(definition.section(QLatin1Char('='), 0, 0), definition.section(QLatin1Char('='), 1));
        if (asOrdinaryUser)
            giveLeakSuppressionsToOrdinaryUser(environment);
        if (asOrdinaryUser && runningAsRoot())
            command = QStringList{setpriv_, QStringLiteral("--reuid=%1").arg(ordinaryUser_),
                                  QStringLiteral("--regid=%1").arg(ordinaryGroup_), QStringLiteral("--clear-groups"),
                                  QStringLiteral("--")} +
                      command;
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(path(QStringLiteral("download")));
        process.start(command.first(), command.mid(1));
        Outcome outcome;
        outcome.ended = process.waitForFinished(kRunLimitMs);
        if (!outcome.ended) {
            process.kill();
            process.waitForFinished(-1);
        }
        if (outcome.ended && process.exitStatus() == QProcess::NormalExit)
            outcome.exitCode = process.exitCode();
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }
    Outcome runSetup(bool asOrdinaryUser, const QStringList& more = {}, const QStringList& arguments = {}) const
    {
        return run(QStringList{path(QStringLiteral("download/Quillmarch-setup"))} + arguments, asOrdinaryUser, more,
                   true);
    }

private:
    std::unique_ptr<QCoreApplication> application_;
    std::unique_ptr<QTemporaryDir> sandbox_;
    QString setpriv_;
    uid_t ordinaryUser_ = 0;
    gid_t ordinaryGroup_ = 0;
    int argc_ = 1;
    char program_[6] = "tests";
    char* argv_[2] = {program_, nullptr};
};

struct InstallCase {
    const char* name;
    bool ordinaryUser;
    bool needsRoot;
    const char* environment;  // "NAME=value" or empty
    const char* prefix;       // below the sandbox
    const char* dataHome;
};

const InstallCase kInstallCases[] = {
    {"OrdinaryUserPerUser", true, false, "", "data/Quillmarch", "data"},
    {"RootAskingPerUser", false, true, "QM_MSI_SCOPE=user", "data/Quillmarch", "data"},
    {"RootSystemWide", false, true, "", "system/opt/quillmarch", "system/usr/local/share"},
};

void PrintTo(const InstallCase& row, std::ostream* out) { *out << row.name; }

class SetupProgramInstalls : public SetupProgram, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(SetupProgramInstalls, StartsFromTheDesktopEntryAndUninstallsCompletely)
{
    const InstallCase& row = GetParam();
    if (row.needsRoot && !runningAsRoot())
        GTEST_SKIP() << "only root can take this road";
    const QStringList more = *row.environment ? QStringList{QLatin1String(row.environment)} : QStringList();
    const Outcome setup = runSetup(row.ordinaryUser, more);
    ASSERT_EQ(setup.exitCode, 0) << setup;
    EXPECT_FALSE(setup.err.contains(kBoxSeen)) << setup;
    const QString prefix = path(QLatin1String(row.prefix));
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/QuillmarchBrisk")).isExecutable()) << setup;
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/QuillmarchBridge")).isExecutable());
    const QString dataHome = path(QLatin1String(row.dataHome));
    const QString entry = dataHome + QStringLiteral("/applications/") + kDesktopFile;
    ASSERT_TRUE(QFile::exists(entry)) << setup;

    // The program starts from the entry's command, here only to say its version.
    const QStringList command = execCommand(entry);
    ASSERT_FALSE(command.isEmpty());
    EXPECT_EQ(command.first(), prefix + QStringLiteral("/QuillmarchBrisk"));
    const Outcome version = run(command + QStringList{QStringLiteral("/VERSION")}, row.ordinaryUser, more);
    EXPECT_EQ(version.exitCode, 0) << version;
    EXPECT_TRUE(version.out.contains(QStringLiteral("Quillmarch"))) << version;

    // What the uninstall entry asks for takes away everything installed.
    const Outcome removal =
        run({path(QStringLiteral("download/qmmsiexec")), QStringLiteral("/x"), QStringLiteral(QM_PRODUCT_CODE)},
            row.ordinaryUser, more);
    EXPECT_EQ(removal.exitCode, 0) << removal;
    EXPECT_EQ(fileTree(prefix), (QMap<QString, QByteArray>()));
    EXPECT_FALSE(QFileInfo::exists(prefix));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(QFile::exists(dataHome + QStringLiteral("/mime/packages/quillmarch-types.xml")));
    // Nothing is left to take away.
    const Outcome again =
        run({path(QStringLiteral("download/qmmsiexec")), QStringLiteral("/x"), QStringLiteral(QM_PRODUCT_CODE)},
            row.ordinaryUser, more);
    EXPECT_NE(again.exitCode, 0) << again;
}

INSTANTIATE_TEST_SUITE_P(Roads, SetupProgramInstalls, ::testing::ValuesIn(kInstallCases),
                         [](const ::testing::TestParamInfo<InstallCase>& info) {
                             return std::string(info.param.name);
                         });

// What a new user reads on the pages that follow the unpacking, in order:
// each title, and a text the page shows.
struct PageSeen {
    const char* title;
    const char* text;
};

const PageSeen kPagesSeen[] = {
    {"Please choose components for Quillmarch 6.0 Brisk", "Choose components from the list above."},
    {"Quillmarch 6.0 Brisk Installer", "<b>http://www.varnholt.example/quillmarchdocs</b>"},
    {"Select destination for Quillmarch 6.0 Brisk", "Install the Quillmarch 6.0 Brisk to:"},
};

// The pages name the product in full, the documentation's introduction gives
// its address, and the choice of components can be taken as offered: the
// driver ticks nothing.
TEST_F(SetupProgram, PagesReadInFullAndTheOfferedChoiceCanBeTaken)
{
    const Outcome setup = runSetup(true);
    ASSERT_EQ(setup.exitCode, 0) << setup;
    const QString driver = QStringLiteral("wizard-driver: ");
    QStringList seen;  // "page: …", "text: …" and "tick: …", in order
    for (const QString& line : setup.errLines())
        if (line.startsWith(driver))
            seen << line.mid(driver.size());
    static const QRegularExpression token(QStringLiteral("\\{[-_a-zA-Z]+\\}"));
    for (const QString& line : seen)
        EXPECT_FALSE(line.contains(token)) << qPrintable(line);
    const QStringList ticks = seen.filter(QRegularExpression(QStringLiteral("^tick: ")));
    EXPECT_TRUE(ticks.isEmpty()) << qPrintable(ticks.join(QLatin1Char('\n')));

    int at = 0;
    for (const PageSeen& page : kPagesSeen) {
        SCOPED_TRACE(page.title);
        const int found = seen.indexOf(QStringLiteral("page: ") + QLatin1String(page.title), at);
        if (found < 0) {
            ADD_FAILURE() << "not seen\n" << setup;
            continue;
        }
        at = found;
        bool shown = false;
        for (int i = at + 1; i < seen.size() && !seen[i].startsWith(QLatin1String("page: ")); ++i)
            shown =
                shown || (seen[i].startsWith(QLatin1String("text: ")) && seen[i].contains(QLatin1String(page.text)));
        EXPECT_TRUE(shown) << setup;
    }
}

struct RefusalCase {
    const char* name;
    const char* argument;     // for the installer, or empty
    const char* environment;  // "NAME=value" or empty
    bool installFails;        // the folder for desktop entries cannot be made
    const char* message;      // on the console, and in a box when shown is set
    bool shown;
};

const RefusalCase kRefusalCases[] = {
    {"SystemWideAskedOnTheCommandLine", "-pinstall_scope=system", "", false, nullptr, true},
    {"SystemWideAskedThroughTheEnvironment", "", "QM_MSI_SCOPE=system", false, nullptr, true},
    {"AnInstallThatFails", "", "", true, "Could not record the installation", false},
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

class SetupProgramRefuses : public SetupProgram, public ::testing::WithParamInterface<RefusalCase> {};

// An ordinary user who cannot write the system-wide folders is refused; a
// refusal, like any failure that ends the installer, is a non-zero exit
// with its message on the console.
TEST_P(SetupProgramRefuses, ExitsNonZeroWithTheMessageOnTheConsole)
{
    const RefusalCase& row = GetParam();
    if (row.installFails) {
        QFile blocker(path(QStringLiteral("data/applications")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QStringList more = *row.environment ? QStringList{QLatin1String(row.environment)} : QStringList();
    const QStringList arguments = *row.argument ? QStringList{QLatin1String(row.argument)} : QStringList();
    const Outcome setup = runSetup(true, more, arguments);
    ASSERT_TRUE(setup.ended) << setup;
    EXPECT_GT(setup.exitCode, 0) << setup;
    const QString message = row.message ? QLatin1String(row.message) : kRefusal;
    bool onConsole = false;
    for (const QString& line : setup.errLines())
        onConsole = onConsole || (!line.startsWith(QLatin1String("wizard-driver:")) && line.contains(message));
    EXPECT_TRUE(onConsole) << setup;
    EXPECT_EQ(setup.errLines().contains(kBoxSeen + message), row.shown) << setup;
    EXPECT_EQ(fileTree(path(QStringLiteral("system"))), (QMap<QString, QByteArray>()));
    EXPECT_EQ(fileTree(path(QStringLiteral("data/Quillmarch"))), (QMap<QString, QByteArray>()));
}

INSTANTIATE_TEST_SUITE_P(Roads, SetupProgramRefuses, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
