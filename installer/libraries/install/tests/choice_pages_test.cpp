// The pages before the run: requirements, extraction folder and components.
#include "installer/libraries/install/admin_rights.h"
#include "installer/libraries/install/component_page.h"
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/install_scope.h"
#include "installer/libraries/install/list_view.h"
#include "installer/libraries/install/requirements_page.h"
#include "installer/libraries/install/tests/install_fixture.h"
#include "installer/libraries/install/tmp_path_page.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/resource_monitor.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/plugin_manager.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

#include <cstdlib>
#include <string>

namespace {

// A handler whose status the description names.
class TFixedHandler : public TStpHandler {
public:
    TFixedHandler(TKycXmlNode* component, TStpManager* manager) : TStpHandler(component, manager, "fixed")
    {
        // The number in the description's "state" element is cast straight to the status, with "1"
        // as the fallback. Text that is no number becomes 0 through toInt(), so a typo in a test's
        // description changes the state without an error.
        setStatus(static_cast<STP::eStatus>(configValue(QStringLiteral("state"), QStringLiteral("1")).toInt()));
    }
    // The argument order is the one the factory registry calls with, manager first, which is the
    // reverse of the constructor's.
    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component)
    {
        return new TFixedHandler(component, manager);
    }
};

// Builds one component element. An empty group leaves the group element out altogether instead of
// writing an empty one. The word DISABLED anywhere in the extra text adds the disabled attribute;
// tests put it in an XML comment, so it adds no element. The name serves as display name too, and
// it is the display name the list rows are compared with.
QString component(const QString& name, const QString& group, const QString& extra = QString())
{
    return QStringLiteral(
               "<component name=\"%1\"%4><handler>fixed</handler><display_name>%1</display_name>%2%3"
               "</component>")
        .arg(name, group.isEmpty() ? QString() : QStringLiteral("<group>%1</group>").arg(group), extra,
             extra.contains(QLatin1String("DISABLED")) ? QStringLiteral(" disabled=\"True\"") : QString());
}

// The peaks are texts, not numbers, so a test can pass "1e18" in the spelling a description would
// use.
QString requirements(const QString& install, const QString& system = "0", const QString& temp = "0")
{
    return QStringLiteral(
               "<requirements><storage><install><peak>%1</peak></install><system><peak>%2</peak></system>"
               "<temp><peak>%3</peak></temp></storage></requirements>")
        .arg(install, system, temp);
}

// Page headings join these three as "Q 1 V", which the expectations below spell out.
const QString kNames = QStringLiteral("<product>Q</product><version>1</version><variant>V</variant>");

}  // namespace

// The table pins the uneven edges of the choice: "pt" without a country gets the Brazilian text,
// while "ja" without a country falls back to English, and zh_HK gets English where zh_TW gets
// Chinese.
TEST(AdminRightsMessage, ChosenByLocale)
{
    const struct {
        const char* locale;
        const char* start;
    } cases[] = {
        {"de_DE", "Sie benötigen"}, {"pt_BR", "PTB - "},     {"pt", "PTB - "},           {"zh_HK", "You must have"},
        {"zh_TW", "要安裝此程式"},  {"ja_JP", "このソフト"}, {"en_US", "You must have"}, {"ja", "You must have"},
    };
    for (const auto& entry : cases)
        EXPECT_TRUE(stpAdminRightsMessage(QString::fromLatin1(entry.locale)).startsWith(QString::fromUtf8(entry.start)))
            << entry.locale;
}

TEST_F(InstallTest, RightsProbeLeavesNoKeyBehind)
{
    // The probe runs on a fresh store, so any parent key it needed must be gone again afterwards:
    // opening SOFTWARE has to fail, which a nonzero result tells.
    EXPECT_TRUE(kycHasAdminRights());
    TRegKey software(w32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE"));
    EXPECT_NE(software.open(), 0);
    // Keys that were there before stay, and nothing is added below them.
    TRegKey kept(w32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Varnholt"), w32::KEY_ALL_ACCESS);
    // This creates the key by hand, so that the second probe meets one that it did not make and
    // must not remove.
    ASSERT_EQ(kept.openOrCreate(), 0);
    kept.close();
    EXPECT_TRUE(kycHasAdminRights());
    TRegKey again(w32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Varnholt"));
    ASSERT_EQ(again.open(), 0);
    // The key itself survived, as the open above shows; a count of 0 shows that nothing of the
    // probe stayed below it.
    EXPECT_EQ(again.subkeyCount(), 0);
}

TEST_F(InstallTest, TheScopeSettledAtStartUpGivesTheRightsCheckItsStore)
{
    // The last row settles precedence: a scope already in the environment wins over the command
    // line, so "user" stays although the argument asks for "system".
    const struct {
        const char* scope;  // QM_MSI_SCOPE before, or null
        const char* argument;
        bool systemWide;
    } cases[] = {
        {"user", nullptr, false},
        {nullptr, "-pinstall_scope=system", true},
        {"user", "-pinstall_scope=system", false},
    };
    // Each row drops the mapping first, because SetUp and the row before may have left a writable
    // store behind, and then the check for missing rights would fail.
    for (const auto& row : cases) {
        // Unmapped, the machine store is the system's own and read-only.
        w32::registry::mapMachineStore(std::string(), false);
        // The variable outlives a row: without the unsetenv, the second row would still see the
        // "user" of the first and ignore its argument.
        if (row.scope)
            setenv("QM_MSI_SCOPE", row.scope, 1);
        else
            unsetenv("QM_MSI_SCOPE");
        EXPECT_FALSE(kycHasAdminRights());
        char program[] = "setup";
        // The string owns the characters that argv points to, so it has to live until the call has
        // returned. Without an argument the count is 1 and argv[1] is null; with one the count is
        // 2.
        std::string argument = row.argument ? row.argument : "";
        char* argv[] = {program, argument.empty() ? nullptr : &argument[0], nullptr};
        EXPECT_EQ(stpSettleInstallScope(argument.empty() ? 1 : 2, argv), row.systemWide) << row.argument;
        // The library loaded later is told the same scope.
        EXPECT_STREQ(std::getenv("QM_MSI_SCOPE"), row.systemWide ? "system" : "user");
        // A per-user install needs no administrator.
        if (!row.systemWide) {
            EXPECT_TRUE(kycHasAdminRights());
        }
    }
}

TEST_F(InstallTest, RequirementsOnOneSystemAndTemporaryVolume)
{
    // One volume holds everything.
    kycSetMountTable(write("one-volume", "rootfs / ext4 rw 0 0\n"));
    // The table just set replaces the two-volume one from SetUp, so the system and temporary
    // folders both fall on "/". Their peaks of 1 must then share a single title instead of giving
    // two rows.
    startPlugin(writeDescription(path("d"), kNames + requirements("0", "1", "1")));
    auto* page = static_cast<TStpRequirementsPage*>(this->page("StpRequirementsPage"));
    // False from prepare() means the page need not be shown. The test builds it all the same to
    // look at its labels and its heading.
    EXPECT_FALSE(page->prepare());
    build(page);
    QStringList titles;
    for (QLabel* label : page->widget()->findChildren<QLabel*>(QStringLiteral("title")))
        titles << label->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("System & Temporary (/)"))) << qPrintable(titles.join('|'));
    EXPECT_EQ(page->heading(), QStringLiteral("The system meets the requirements for installing Q 1 V."));
    EXPECT_TRUE(page->message().isEmpty());
}

TEST_F(InstallTest, RequirementsWithAnInstallPeakNoVolumeHolds)
{
    startPlugin(writeDescription(path("d"), kNames + requirements("1e18")));
    auto* page = static_cast<TStpRequirementsPage*>(this->page("StpRequirementsPage"));
    EXPECT_TRUE(page->prepare());
    EXPECT_TRUE(page->message().contains(QStringLiteral("there are no volumes on this system  that have enough")));
    EXPECT_TRUE(page->heading().startsWith(QStringLiteral("Q 1 V cannot be installed")));
    // The page is never shown, so isVisible() would be false for any row and prove nothing.
    // isVisibleTo() asks whether a row would appear if the page did.
    build(page);
    // Only the system and temporary peaks mark rows.
    for (TKycFreeDiskSpaceMonitor* monitor : action->freeSpaceMonitors()->monitors())
        EXPECT_FALSE(page->rowOf(monitor)->isVisibleTo(page->widget())) << qPrintable(monitor->path());
}

TEST_F(InstallTest, RequirementsFromThePayloadWinOverTheDescription)
{
    // The two sources contradict each other on purpose: 1e18 in the package's custom text, 0 in
    // the description. A page that wants to be shown can only have used the first.
    SPackageContent content;
    content.custom = requirements("1e18");
    const QString package = buildPackage("stage", content);
    startPlugin(writeDescription(path("d"), requirements("0")), package);
    EXPECT_TRUE(page("StpRequirementsPage")->prepare());
}

TEST_F(InstallTest, ExtractionFolderStatesAndTheirTexts)
{
    // Set before prepare(), and quoted back by the verdict further down, so the two numbers must
    // be changed together.
    kycSetGlobalInt(QStringLiteral("min_free_space"), 2000000000);
    startPlugin(writeDescription(path("d"), QStringLiteral("<product>Q</product>")));
    auto* page = new TStpTmpPathPage(action);
    action->addPage(page);
    EXPECT_TRUE(page->prepare());
    build(page);
    // A plain file takes the name, so no folder can be made at "file/below" and the first verdict
    // is about the path, not the space.
    write("file", "x");
    QSignalSpy next(page, &TKycPluginPage::enableNext);
    page->pathChange(path("file/below"));
    EXPECT_EQ(page->verdict(), QStringLiteral("The path you have entered is incomplete or cannot be created."));
    // These folders do not exist yet, which must not count as a fault of the path: the verdict is
    // expected to be about free space.
    page->pathChange(path("new/deeper/"));
    EXPECT_TRUE(
        page->verdict().contains(QStringLiteral("does not have enough free space for setup to unpack the "
                                                "files required to install Q.")));
    EXPECT_TRUE(page->verdict().endsWith(QStringLiteral("but 2000000000 are required.")));
    // One signal for each of the two path changes. The check is fatal because the lines after it
    // index into the list.
    ASSERT_EQ(next.size(), 2);
    EXPECT_FALSE(next[0][0].toBool());
    EXPECT_FALSE(next[1][0].toBool());

    kycSetGlobalInt(QStringLiteral("min_free_space"), 0);
    // The minimum is expected to follow the global once prepare() has run again; the same path
    // that failed above must then be accepted.
    EXPECT_FALSE(page->prepare());
    EXPECT_EQ(page->minimumFreeSpace(), 0u);
    page->pathChange(path("new/deeper/"));
    EXPECT_EQ(page->verdict(), QStringLiteral("The path you have entered is writable and contains enough space to "
                                              "install Q."));
    EXPECT_TRUE(next.last()[0].toBool());
}

TEST_F(InstallTest, ExtractionSearchChecksEachPlaceOnceAndDebugShowsThePage)
{
    // The cache folder and the home now name the same place as TMPDIR, so several candidates lead
    // to one folder. The log line about it must still appear just once.
    setenv("XDG_CACHE_HOME", qPrintable(path("tmp")), 1);
    setenv("HOME", qPrintable(path("tmp")), 1);
    startPlugin(writeDescription(path("d"), QString()));
    auto* page = new TStpTmpPathPage(action);
    action->addPage(page);
    EXPECT_EQ(page->findLocation(0), path("tmp"));
    EXPECT_EQ(logText().count(QStringLiteral("tmppath findLocation %1 has enough space").arg(path("tmp"))), 1);
    EXPECT_FALSE(page->prepare());
    // The page is skipped, yet the folder it found must be stored, since no one will confirm it by
    // hand.
    EXPECT_EQ(kycGlobalValue(QStringLiteral("tmp_path")), path("tmp"));
    kycSetGlobalInt(QStringLiteral("DEBUG"), 100);
    EXPECT_TRUE(page->prepare());
}

class ComponentTest : public InstallTest {
protected:
    TStpComponentPage* start(const QString& body)
    {
        // Registered before the plug-in starts, so that the name "fixed" is known when the
        // description's components need their handlers.
        TStpManager::registerHandlerFactory(QStringLiteral("fixed"), &TFixedHandler::create);
        startPlugin(writeDescription(path("d"), body));
        return static_cast<TStpComponentPage*>(page("StpComponentPage"));
    }
    // Flattens the two levels of the tree into one text per group, such as "g1:A,C", so that a
    // single comparison covers order and membership.
    static QStringList rows(QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = list->topLevelItem(i);
            QStringList children;
            for (int j = 0; j < group->childCount(); ++j)
                children << group->child(j)->text(0);
            out << group->text(0) + ":" + children.join(',');
        }
        return out;
    }
};

TEST_F(ComponentTest, GroupsAndRowsFollowTheHandlerOrder)
{
    TStpComponentPage* page = start(component("A", "g1") + component("B", "g2") + component("C", "g1") +
                                    component("Q", "g1", "<ui style=\"quiet\"/>") +
                                    component("S", "g3", "<ui style=\"silent\"/>") + component("N", ""));
    ASSERT_TRUE(page->prepare());
    build(page);
    // The order of groups is not that of first appearance: g1 comes after g2 although A stands
    // first. The quiet Q and the silent S get no row, which leaves g3 out entirely, and N without
    // a group lands under "all".
    EXPECT_EQ(rows(page->list()), QStringList({"g2:B", "g1:A,C", "all:N"}));
}

TEST_F(ComponentTest, CheckStatesDisabledRowsAndNext)
{
    TStpComponentPage* page =
        start(component("New", "g", "<state>1</state>") + component("Done", "g", "<state>4</state>") +
              component("Locked", "g", "<state>0</state><!--DISABLED-->"));
    ASSERT_TRUE(page->prepare());
    build(page);
    TStpManager* manager = setupManager();
    // Handlers are indexed in the order of the description: 0 is New, 1 is Done, 2 is Locked.
    QTreeWidgetItem* fresh = page->itemOf(manager->handlerAt(0));
    QTreeWidgetItem* installed = page->itemOf(manager->handlerAt(1));
    QTreeWidgetItem* locked = page->itemOf(manager->handlerAt(2));
    EXPECT_EQ(fresh->checkState(0), Qt::Checked);
    EXPECT_EQ(installed->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(locked->flags() & Qt::ItemIsEnabled);

    QSignalSpy next(page, &TKycPluginPage::enableNext);
    // Done starts unchecked, so clearing the other two leaves nothing chosen, and Next must go
    // off.
    fresh->setCheckState(0, Qt::Unchecked);
    locked->setCheckState(0, Qt::Unchecked);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_FALSE(next.last()[0].toBool());
    // A disabled row only refuses the user; code can still check it. After commit() the handlers
    // mirror the boxes, so Locked is the one left enabled.
    locked->setCheckState(0, Qt::Checked);
    page->commit();
    EXPECT_FALSE(manager->handlerAt(0)->isEnabled());
    EXPECT_FALSE(manager->handlerAt(1)->isEnabled());
    EXPECT_TRUE(manager->handlerAt(2)->isEnabled());
}

TEST_F(ComponentTest, WithoutGroupsThePageIsSkippedAndItsNextPagesStillFollow)
{
    TStpComponentPage* page = start(component("A", "") + component("B", ""));
    EXPECT_FALSE(page->prepare());
    // Skipping the page must not lose the request for the pages after it, which would otherwise
    // leave the wizard with nowhere to go.
    EXPECT_EQ(action->pendingRequestCount(), 1);
}
