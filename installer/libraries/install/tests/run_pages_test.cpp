// The pages of the run and after it, the product information dialog and the
// documentation handler with its destination page.
#include "installer/libraries/install/browse_page.h"
#include "installer/libraries/install/browse_validator.h"
#include "installer/libraries/install/destination_page.h"
#include "installer/libraries/install/docs_handler.h"
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/list_page.h"
#include "installer/libraries/install/mid_dialog.h"
#include "installer/libraries/install/tests/install_fixture.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/plugin_manager.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// A component that installs at once; its starting status is configurable.
class TPassingHandler : public TStpHandler {
public:
    TPassingHandler(TKycXmlNode* component, TStpManager* manager) : TStpHandler(component, manager, "passing")
    {
        setStatus(static_cast<STP::eStatus>(configValue(QStringLiteral("state"), QStringLiteral("1")).toInt()));
    }
    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component)
    {
        return new TPassingHandler(component, manager);
    }
    bool setup() override
    {
        setStatus(STP::Installed);
        return true;
    }
};

class TWarningValidator : public TStpBrowseValidator {
public:
    bool validate(const QString& path) override
    {
        setMessage(QStringLiteral("careful with %1").arg(path));
        return accept;
    }
    bool accept = true;
};

const QString kNames = QStringLiteral("<product>Q</product><version>1</version><variant>V</variant>");

class RunPagesTest : public InstallTest {
protected:
    void start(const QString& body)
    {
        TStpManager::registerHandlerFactory(QStringLiteral("passing"), &TPassingHandler::create);
        startPlugin(writeDescription(path("d"), kNames + body));
    }
    // Runs the install list page as the wizard would, up to its end.
    TStpListPage* run()
    {
        auto* page = static_cast<TStpListPage*>(this->page("StpListPage"));
        EXPECT_TRUE(page->prepare());
        build(page);
        QMetaObject::invokeMethod(page, "startImpl", Qt::DirectConnection);
        return page;
    }
    TStpCorvidDocsHandler* docs() const { return dynamic_cast<TStpCorvidDocsHandler*>(setupManager()->handlerAt(0)); }
};

}  // namespace

TEST_F(RunPagesTest, AlwaysShowingStatusKeepsThePageWithDone)
{
    start(QStringLiteral("<display_status>Always</display_status><component><handler>passing</handler></component>"));
    QSignalSpy captions(wizard, &TKycPluginManager::buttonCaption);
    TKycPluginPage* page = this->page("StpListPage");
    QSignalSpy moves(page, &TKycPluginPage::moveNext);
    QSignalSpy next(page, &TKycPluginPage::enableNext);
    TStpListPage* list = run();
    EXPECT_FALSE(list->failed());
    EXPECT_TRUE(moves.isEmpty());
    ASSERT_FALSE(next.isEmpty());
    EXPECT_TRUE(next.last()[0].toBool());
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.last()[0].toInt(), 3);
    EXPECT_EQ(captions.last()[1].toString(), QStringLiteral("Done"));
    EXPECT_EQ(list->headText(), QStringLiteral("Q Setup has finished installing the following software."));
    EXPECT_TRUE(action->finishFlag());
}

TEST_F(RunPagesTest, ASuccessfulRunMovesOnAndAnInstalledProductIsUpToDate)
{
    start(QStringLiteral("<component><handler>passing</handler><state>4</state></component>"));
    QSignalSpy moves(page("StpListPage"), &TKycPluginPage::moveNext);
    TStpListPage* list = run();
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(list->headText(), QStringLiteral("Q is up to date."));
}

TEST_F(RunPagesTest, ExceptionMessagesStackOnePerLine)
{
    start(QStringLiteral("<component><handler>passing</handler></component>"));
    auto* list = static_cast<TStpListPage*>(page("StpListPage"));
    build(list);
    TStpHandler* handler = setupManager()->handlerAt(0);
    handler->setException(STP::Warning, QStringLiteral("first"));
    list->exceptionMessage(STP::Warning, handler);
    EXPECT_FALSE(list->failed());
    handler->setException(STP::Error, QStringLiteral("second"));
    list->exceptionMessage(STP::Error, handler);
    EXPECT_EQ(list->messageText(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(list->failed());
}

TEST(RemovingEmptyFolders, StopsAtTheBoundaryAtContentAndAtLinks)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("kept/a/b/c"));
    stpRemoveEmptyFolders(root.filePath("kept/a/b/c"), root.filePath("kept"));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("kept/a")));
    EXPECT_TRUE(QFileInfo::exists(root.filePath("kept")));

    ASSERT_TRUE(QDir(root.path()).mkpath("full/x"));
    QFile(root.filePath("full/file")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(root.path()).mkpath("target"));
    ASSERT_TRUE(QFile::link(root.filePath("target"), root.filePath("full/x/link")));
    stpRemoveEmptyFolders(root.filePath("full/x/link"), root.path());
    EXPECT_TRUE(QFileInfo::exists(root.filePath("target")));
    EXPECT_TRUE(QFileInfo(root.filePath("full/x/link")).isSymLink());
}

TEST_F(RunPagesTest, BrowseValidatorMessagesShowInRed)
{
    start(QStringLiteral("<browser><heading>Pick</heading></browser>"));
    TWarningValidator validator;
    stpSetBrowseValidator(setupManager(), &validator);
    setupManager()->setString(QStringLiteral("browsepath"), QStringLiteral(""));
    auto* page = static_cast<TStpBrowsePage*>(this->page("StpBrowsePage"));
    ASSERT_TRUE(page->prepare());
    build(page);
    QSignalSpy next(page, &TKycPluginPage::enableNext);
    page->showing();
    ASSERT_EQ(next.size(), 1);
    EXPECT_TRUE(next[0][0].toBool());
    EXPECT_EQ(page->messageText(), QStringLiteral("<font color=red>careful with </font>"));

    validator.accept = false;
    EXPECT_FALSE(page->validateTarget(QStringLiteral("/elsewhere")));
    EXPECT_FALSE(next.last()[0].toBool());
    EXPECT_EQ(page->target(), QStringLiteral(""));
}

TEST_F(RunPagesTest, BrowsePageIsSkippedWithoutABrowserSection)
{
    start(QString());
    EXPECT_FALSE(page("StpBrowsePage")->prepare());
}

TEST_F(InstallTest, ProductInformationKeepsColonsInValuesAndCopiesTheText)
{
    const QString text = QStringLiteral("Product: Quill: the painter\nno colon here\nKey::Value\n");
    TStpMidDialog dialog(text);
    EXPECT_EQ(dialog.rowCount(), 2);
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, QStringList({"Product:", " Quill: the painter", "Key:", "Value"}));
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(RunPagesTest, DocumentationSettingsAndASourceInTheInstallerFolder)
{
    start(QStringLiteral("<component><handler>cvdocsinstaller</handler><srcdir>.</srcdir><size>x</size></component>"));
    // The application folder is the test program's own.
    ASSERT_NE(docs(), nullptr);
    EXPECT_TRUE(docs()->sourceFolder().isEmpty());
    EXPECT_EQ(docs()->getSrcSize(), 0);
    EXPECT_EQ(docs()->getSrcFileCount(), 10000);
    EXPECT_TRUE(logText().contains(
        QStringLiteral("getSrcFileCount(): no \"filecount\" tag found in config file; defaulting to 10000")));
    EXPECT_EQ(action->intValue(QStringLiteral("src_size")), 0);
    EXPECT_EQ(action->pages().size(), 7);
}

TEST_F(RunPagesTest, DocumentationCopyCreatesOverwritesCountsAndCancels)
{
    start(QStringLiteral("<component><handler>cvdocsinstaller</handler><filecount>1</filecount></component>"));
    EXPECT_EQ(docs()->getSrcSize(), 500);
    write("src/a.txt", "a");
    write("src/sub/b.txt", "b");
    write("src/.hidden", "h");
    QSignalSpy progress(docs(), &TStpHandler::progressUpdate);
    ASSERT_TRUE(docs()->copyDir(path("src"), path("out/new")));
    EXPECT_EQ(progress.size(), 3);
    EXPECT_EQ(progress.last()[0].toInt(), 3);
    EXPECT_EQ(progress.last()[1].toInt(), 3);
    write("src/a.txt", "again");
    ASSERT_TRUE(docs()->copyDir(path("src"), path("out/new")));
    QFile copied(path("out/new/a.txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("again"));

    setupManager()->cancel();
    EXPECT_FALSE(docs()->copyFile(path("src/a.txt"), path("out/c.txt")));
    EXPECT_TRUE(docs()->lastError().startsWith(QStringLiteral("aborted\n\nYou may want to remove")));
}

TEST_F(RunPagesTest, DestinationChecks)
{
    start(QStringLiteral("<component><handler>cvdocsinstaller</handler><size>0</size></component>"));
    write("product/Help/old.txt", "old");
    write("busy/file", "x");
    TRegKey key(w32::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Varnholt\\OrbelCorvid\\1\\Setup\\InstallPath"),
                w32::KEY_ALL_ACCESS);
    ASSERT_EQ(key.openOrCreate(), 0);
    ASSERT_EQ(key.writeString(QStringLiteral("ORBELCORVID_INSTALL_LOCATION"), path("product")), 0);
    key.close();

    auto* page = static_cast<TStpGetDestinationPage*>(this->page("StpGetDestinationPage"));
    ASSERT_TRUE(page->prepare());
    EXPECT_EQ(page->destination(), path("product/Help"));
    build(page);
    QSignalSpy next(page, &TKycPluginPage::enableNext);
    // The registered folder is not warned about, even with files in it.
    EXPECT_TRUE(page->validateDestination(path("product/Help")));
    EXPECT_EQ(page->messageText(), QString());
    EXPECT_TRUE(page->validateDestination(path("busy")));
    EXPECT_TRUE(page->messageText().startsWith(
        QStringLiteral("<font color=red>The directory %1 is not empty.").arg(path("busy"))));
    EXPECT_TRUE(page->validateDestination(path("fresh")));
    EXPECT_EQ(page->messageText(), QString());

    page->setDestination(path("fresh"));
    EXPECT_FALSE(page->validateDestination(path("busy/file/below")));
    EXPECT_EQ(page->messageText(), QStringLiteral("<font color=red>You do not have permission to write to %1</font>")
                                       .arg(path("busy/file/below")));
    EXPECT_FALSE(next.last()[0].toBool());
    EXPECT_EQ(page->destination(), path("product/Help"));

    page->hiding();
    EXPECT_EQ(action->value(QStringLiteral("destination_path")), path("product/Help"));
}
