// A whole install in the sandbox, driven through the main window: a copy of
// the installer under another name carrying a payload goes from the
// requirements check to the reboot page.
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/tests/install_fixture.h"
#include "installer/libraries/install/unpack_page.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/setup/stp_plugin.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"
#include "installer/libraries/wizard/plugin_widget.h"
#include "installer/setup/main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// A component that installs nothing and asks for a restart.
class TRebootingHandler : public TStpHandler {
public:
    TRebootingHandler(TKycXmlNode* component, TStpManager* manager)
        : TStpHandler(component, manager, QStringLiteral("rebooting"))
    {}
    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component)
    {
        return new TRebootingHandler(component, manager);
    }
    // Does no work, but has to set the status itself and report success. The flag it raises on the
    // manager is what leads the wizard to the reboot page after the list page.
    bool setup() override
    {
        setStatus(STP::Installed);
        stpManager()->setNeedReboot();
        return true;
    }
};

// Each component stands for one outcome: ok succeeds, fails exits with 1, dies is killed, and
// missing names a script the package does not hold. The payload path reappears below as
// "tmp/quill-setup/run", and the quotes in the command line must keep "two words" together as one
// argument.
const char* const kDescription = R"(
  <product>Quill</product><version>6.0</version>
  <payload><path>quill-setup/run</path><midfile>product.mid</midfile></payload>
  <documentation_url>https://example.invalid/docs</documentation_url>
  <component name="ok"><handler>instexe</handler><installer>ok.sh</installer>
    <command_line>"two words" last</command_line><group>Tools</group><display_name>OK</display_name></component>
  <component name="fails"><handler>instexe</handler><installer>fails.sh</installer><group>Tools</group></component>
  <component name="dies"><handler>instexe</handler><installer>dies.sh</installer><group>Tools</group></component>
  <component name="missing"><handler>instexe</handler><installer>missing.sh</installer><group>Tools</group></component>
  <component name="docs"><handler>cvdocsinstaller</handler><srcdir>Help</srcdir><size>1</size>
    <filecount>1</filecount><group>Documentation</group></component>
  <component name="restart"><handler>rebooting</handler><group>Tools</group></component>
)";

class EndToEnd : public InstallTest {
protected:
    // Answers an empty name while the wizard shows no page, so waiting code can compare without a
    // null check.
    QString currentPage() const
    {
        TKycPluginPage* page = window->pluginWidget()->manager()->currentPage();
        return page ? page->objectName() : QString();
    }
    bool waitForPage(const char* name)
    {
        return pumpUntil([&] { return currentPage() == QLatin1String(name); });
    }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    // Waits first, because a click on a disabled button is simply lost. A failed assertion leaves
    // only this helper, not its caller; the wait for the next page then reports the failure there.
    void next()
    {
        ASSERT_TRUE(pumpUntil([&] { return button("pbNext")->isEnabled(); })) << qPrintable(currentPage());
        QTest::mouseClick(button("pbNext"), Qt::LeftButton);
    }

    // The package behind a copy of the installer under another name, its
    // window open on the extraction folder page.
    void openOnFolderPage()
    {
        // Has to come before startPlugin(), since the packaged description names this handler.
        TStpManager::registerHandlerFactory(QStringLiteral("rebooting"), &TRebootingHandler::create);
        SPackageContent content;
        content.description = QString::fromUtf8(kDescription);
        content.productInfo = QStringLiteral("Product: Quill\nBuild: 6.0: final\n");
        // Records how it was started, one item per line: its own path, each argument, then the
        // working folder. HOME points into the sandbox, so the result lands in "home/ok.args".
        content.files[QStringLiteral("ok.sh")] =
            "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" \"$(pwd)\" > \"$HOME/ok.args\"\nexit 0\n";
        content.files[QStringLiteral("fails.sh")] = "#!/bin/sh\nexit 1\n";
        // The shell kills itself, so the parent sees a death by signal instead of an exit code.
        content.files[QStringLiteral("dies.sh")] = "#!/bin/sh\nkill -KILL $$\n";
        content.files[QStringLiteral("Help/index.html")] = "<html>help</html>\n";
        // 3 * 1048576 + 17 is 3145745 bytes, an odd length well above that of the other files, so
        // a copy that loses its tail shows in the size check later.
        content.files[QStringLiteral("Help/guide.txt")] = QByteArray(3 * 1048576 + 17, 'g');
        content.executables = QStringList{"ok.sh", "fails.sh", "dies.sh"};
        const QString package = buildPackage(QStringLiteral("stage"), content);
        program = path(QStringLiteral("bin/quillsetup"));
        QDir().mkpath(path(QStringLiteral("bin")));
        // QFile::copy() refuses to overwrite and keeps the permissions, so the copy can still be
        // run as a program.
        ASSERT_TRUE(QFile::copy(package, program));
        kycSetGlobalString(QStringLiteral("stats"), path(QStringLiteral("stats")));

        window = std::make_unique<frmProductConfigWiz>();
        window->prepare();
        // startPlugin() makes a wizard of its own when this pointer is null; setting it first puts
        // the plug-in into the window instead.
        wizard = window->pluginWidget()->manager();
        // With an empty description the SETUP global is left alone, so the one inside the package
        // has to be found.
        startPlugin(QString(), program);

        ASSERT_TRUE(waitForPage("StpTmpPathPage")) << qPrintable(currentPage());
    }

    void runInstall(bool leaveFiles, bool restart)
    {
        openOnFolderPage();
        // An ASSERT inside the helper returns from the helper only. Without this check the run
        // would go on with a window that is not ready.
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(kycGlobalValue(QStringLiteral("tmp_path")).endsWith(QStringLiteral("/tmp/quill-setup/run")));
        if (leaveFiles)
            action->findPage(QStringLiteral("StpTmpPathPage"))->widget()->findChild<QCheckBox*>()->setChecked(true);
        next();
        ASSERT_TRUE(waitForPage("StpComponentPage")) << qPrintable(currentPage());
        // Handlers whose state is not known yet start unchecked; choose them all.
        auto* list = action->findPage(QStringLiteral("StpComponentPage"))->widget()->findChild<QTreeWidget*>();
        // The iterator visits groups as well as components; rows that the user could not check are
        // passed over.
        for (QTreeWidgetItemIterator item(list); *item; ++item)
            if ((*item)->flags() & Qt::ItemIsUserCheckable)
                (*item)->setCheckState(0, Qt::Checked);
        // From here on the pages must come in a fixed order. The documentation pages are part of
        // it because their component was checked above.
        next();
        ASSERT_TRUE(waitForPage("StpCorvidDocsIntroPage"));
        next();
        ASSERT_TRUE(waitForPage("StpGetDestinationPage"));
        next();
        ASSERT_TRUE(waitForPage("StpListPage"));
        // Failed components keep the page open; a restart is wanted, so Next
        // leads on to the reboot page.
        ASSERT_TRUE(pumpUntil([&] { return button("pbNext")->isEnabled(); }));
        EXPECT_EQ(button("pbNext")->text(), QStringLiteral("Next >"));
        // Copied while the list page is still in front, for the tests to examine after the window
        // has closed.
        listMessages = action->findPage(QStringLiteral("StpListPage"))
                           ->widget()
                           ->findChild<QLabel*>(QStringLiteral("methodMsg"))
                           ->text();
        next();
        ASSERT_TRUE(waitForPage("StpRebootPage"));
        action->findPage(QStringLiteral("StpRebootPage"))->widget()->findChild<QCheckBox*>()->setChecked(restart);
        next();
        // The last Next ends the wizard, which shows as the window disappearing, not as another
        // page.
        EXPECT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
    }

    // The window goes first, because the base class destroys the application and no widget may
    // outlive it. The wizard belonged to that window, so the pointer is cleared as well.
    void TearDown() override
    {
        window.reset();
        wizard = nullptr;
        InstallTest::TearDown();
    }

    std::unique_ptr<frmProductConfigWiz> window;
    QString program;
    QString listMessages;
};

// A file that cannot be opened reads as empty text, so the caller's comparison fails instead of
// the helper.
QString readFile(const QString& name)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TEST_F(EndToEnd, InstallsRemovesTheExtractedFilesAndRestartsOnRequest)
{
    runInstall(false, true);
    ASSERT_FALSE(HasFatalFailure());

    // The instexe child: its own file name first, the quoted argument whole,
    // started in its own folder.
    const QStringList args = readFile(path(QStringLiteral("home/ok.args"))).split(QLatin1Char('\n'));
    // The script writes four lines, and the final newline adds an empty fifth element, hence "at
    // least". The check is fatal because the elements are indexed next.
    ASSERT_GE(args.size(), 4);
    EXPECT_TRUE(args[0].endsWith(QStringLiteral("/ok.sh")));
    EXPECT_EQ(args[1], QStringLiteral("two words"));
    EXPECT_EQ(args[2], QStringLiteral("last"));
    EXPECT_TRUE(args[3].contains(QStringLiteral("/tmp/quill-setup/run/setup-")));

    // Exit 1 fails quietly; a killed child and a missing program fail with
    // the launch message.
    EXPECT_EQ(listMessages.count(QStringLiteral("Could not launch executable")), 2) << qPrintable(listMessages);

    // The documentation was copied and its place recorded.
    const QString help = path(QStringLiteral("home/Help"));
    EXPECT_EQ(readFile(help + QStringLiteral("/index.html")), QStringLiteral("<html>help</html>\n"));
    EXPECT_EQ(QFileInfo(help + QStringLiteral("/guide.txt")).size(), 3 * 1048576 + 17);
    TRegKey key(w32::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Varnholt\\OrbelCorvid\\6.0\\Setup\\InstallPath"));
    QString recorded;
    ASSERT_EQ(key.open(), 0);
    ASSERT_EQ(key.readString(QStringLiteral("CORVIDDOCS_INSTALL_LOCATION"), recorded), 0);
    EXPECT_EQ(recorded, help);

    // The extracted files and the folders made for them are gone; the folder
    // that existed before stays.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tmp/quill-setup"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("tmp"))).isDir());

    // The recorder set up by the fixture joins the command with blanks and starts nothing. A
    // single entry also shows that the restart was asked for once.
    EXPECT_EQ(restarts, QStringList(QStringLiteral("systemctl reboot")));

    // The statistics file reads as the documented columns.
    QProcess reader;
    // Splits each line that is neither blank nor a "#" line at single blanks and demands seven
    // fields: the second in six parts joined by dashes, the third, fifth and sixth whole numbers,
    // the last at least 1. A broken rule ends the script with a nonzero code and the offending row
    // in the error output.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "rows=[l.split(' ') for l in open(sys.argv[1]) if l.strip() and "
                                 "not l.startswith('#')]\n"
                                 "assert rows\n"
                                 "for r in rows:\n"
                                 "  assert len(r)==7, r\n"
                                 "  int(r[2]); int(r[4]); int(r[5]); assert int(r[6])>=1\n"
                                 "  assert len(r[1].split('-'))==6\n"
                                 "print(len(rows))\n"),
                  path(QStringLiteral("stats"))});
    ASSERT_TRUE(reader.waitForFinished(-1));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    // The script prints the number of rows it accepted, so a missing or an extra record fails too.
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(), QByteArray("2"));
}

TEST_F(EndToEnd, LeavingFilesKeepsTheExtractionAndAnUncheckedBoxDoesNotRestart)
{
    runInstall(true, false);
    ASSERT_FALSE(HasFatalFailure());
    // The last folder name is not known beforehand, just its "setup-" prefix, so it is searched
    // for. Exactly one must exist before first() is used.
    const QStringList kept = QDir(path(QStringLiteral("tmp/quill-setup/run"))).entryList({"setup-*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(
        QFileInfo::exists(path(QStringLiteral("tmp/quill-setup/run/")) + kept.first() + QStringLiteral("/ok.sh")));
    // The reboot page was shown in this run as well; an unchecked box must leave the recorder
    // empty.
    EXPECT_TRUE(restarts.isEmpty());
}

namespace {

struct UnpackCase {
    const char* name;
    bool blocked;    // a file takes the place of the accepted extraction folder
    bool truncated;  // the package loses its files' bytes after it was opened
};

const UnpackCase kUnpackCases[] = {
    {"Unpacks", false, false}, {"CannotUnpack", true, false}, {"FilesCannotBeRead", false, true}};

// GoogleTest finds this through the struct's namespace and prints the case name instead of the raw
// bytes.
void PrintTo(const UnpackCase& row, std::ostream* out) { *out << row.name; }

// EndToEnd is already a test class, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class UnpackPageWork : public EndToEnd, public ::testing::WithParamInterface<UnpackCase> {};

}  // namespace

// A second click the moment the unpack page shows is not taken: Next and Back
// wait until the page has unpacked and moved on, or failed and offers Back.
TEST_P(UnpackPageWork, HoldsNextAndBackUntilItsWorkEnds)
{
    openOnFolderPage();
    ASSERT_FALSE(HasFatalFailure());
    // The order matters: the path is entered while nothing stands in its place, so the page
    // accepts it and Next stays on. The file written afterwards makes the unpacking itself fail,
    // not the check of the path.
    if (GetParam().blocked) {
        action->findPage(QStringLiteral("StpTmpPathPage"))
            ->widget()
            ->findChild<QLineEdit*>(QStringLiteral("pathLine"))
            ->setText(path(QStringLiteral("tmp/taken")));
        ASSERT_TRUE(button("pbNext")->isEnabled());
        write(QStringLiteral("tmp/taken"), "not a folder");
    }
    if (GetParam().truncated) {
        // The description was read when the window opened, so the wizard still works, but the
        // bytes of the files are gone.
        ASSERT_TRUE(QFile::resize(program, 0));
    }
    QTest::mouseClick(button("pbNext"), Qt::LeftButton);
    // No events are pumped between the click and this check: the page has to change within the
    // click, with both buttons already off.
    ASSERT_EQ(currentPage(), QStringLiteral("StpUnpackPage"));
    EXPECT_FALSE(button("pbNext")->isEnabled());
    EXPECT_FALSE(button("pbBack")->isEnabled());
    // Were this click taken, the wizard would leave the unpack page and the checks below would see
    // another one.
    QTest::mouseClick(button("pbNext"), Qt::LeftButton);

    if (!GetParam().blocked && !GetParam().truncated) {
        EXPECT_TRUE(waitForPage("StpComponentPage")) << qPrintable(currentPage());
        return;
    }
    // After a failure Back is the only way on: it comes back, while Next stays off and the page
    // stays in front.
    EXPECT_TRUE(pumpUntil([&] { return button("pbBack")->isEnabled(); }));
    EXPECT_EQ(currentPage(), QStringLiteral("StpUnpackPage"));
    EXPECT_FALSE(button("pbNext")->isEnabled());
    auto* unpack = static_cast<TStpUnpackPage*>(action->findPage(QStringLiteral("StpUnpackPage")));
    EXPECT_TRUE(unpack->headText().startsWith(QStringLiteral("There was an error unpacking the setup files")))
        << qPrintable(unpack->headText());
}

// The names become part of the test names, so they must be unique and free of blanks, as in
// "Roads/UnpackPageWork.HoldsNextAndBackUntilItsWorkEnds/Unpacks".
INSTANTIATE_TEST_SUITE_P(Roads, UnpackPageWork, ::testing::ValuesIn(kUnpackCases),
                         [](const ::testing::TestParamInfo<UnpackCase>& info) { return std::string(info.param.name); });
