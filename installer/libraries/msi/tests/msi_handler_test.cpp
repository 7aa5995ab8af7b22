// The "msi" handler: version comparison, the status against the recorded
// product, and an installation run through a scripted library.
#include "installer/libraries/msi/stp_msi_handler.h"
#include "installer/libraries/msi/stp_msi_library.h"
#include "installer/libraries/msi/stp_versions.h"
#include "installer/libraries/msi/tests/msi_fixture.h"

#include <QSignalSpy>

namespace {

using FakeSetResult = void (*)(MSIUINT);
using FakeAddMessage = void (*)(MSIUINT, const char16_t*);
using FakeText = const char* (*)();
using FakeLevel = int (*)();

const QString kProductCode = QStringLiteral("{5E1A7C2B-0D4F-4B8A-9C61-3F2E8D7A1B01}");

// The static helpers call whatever fake() finds without testing for null, so scripted() has to run
// first, and again after each restart, because SetUp points the library back at the default build.
class MsiHandlerTest : public MsiTest {
protected:
    // Both texts go into the XML unescaped: package must hold no markup characters, while extra is
    // meant to be whole elements. The result is null when the component did not produce this
    // handler type.
    TStpMsiHandler* loadPackage(const QString& package, const QString& extra = QString())
    {
        load(QStringLiteral("<component><handler>msi</handler><display_name>Fixture Paint</display_name>"
                            "<installer>%1</installer>%2</component>")
                 .arg(package, extra));
        return qobject_cast<TStpMsiHandler*>(handler());
    }
    // The handler over a package, with the scripted library in place.
    TStpMsiHandler* scripted(const QString& extra, MSIUINT result = 0)
    {
        // The content does not matter, because the fake library records the path and does not open
        // the file.
        TStpMsiHandler* msi = loadPackage(write(QStringLiteral("package.msi"), "not read"), extra);
        useLibrary(QStringLiteral(QM_MSI_FAKE_LIBRARY));
        // Loading happens on the first call through the library.
        stpMsiLibrary()->open();
        // This has to follow open(), since fake() sees the library only once it is loaded.
        reinterpret_cast<FakeSetResult>(fake("FakeMsiSetResult"))(result);
        return msi;
    }
    static void addMessage(MSIUINT kind, const char16_t* text)
    {
        reinterpret_cast<FakeAddMessage>(fake("FakeMsiAddMessage"))(kind, text);
    }
    static QString calls() { return QString::fromUtf8(reinterpret_cast<FakeText>(fake("FakeMsiCalls"))()); }
    static QString answers() { return QString::fromUtf8(reinterpret_cast<FakeText>(fake("FakeMsiAnswers"))()); }
    static int internalLevel() { return reinterpret_cast<FakeLevel>(fake("FakeMsiInternalLevel"))(); }
};

}  // namespace

// No fixture is needed here: the first piece of each text is a number, so the comparison never
// reaches its log line.
TEST(MsiVersions, CompareAsTheirPartsSay)
{
    struct Row {
        const char* installed;
        const char* candidate;
        bool ignorePoint;
        bool ignoreMinor;
        int expected;
    };
    // With the minor ignored, 3.1.5 against 3.2.5 is 0 because the points match, and against 3.2.6
    // it is -1 because 5 is below 6. The majors alone decide 4.0 against 3.9.9. In 3.x.2 the
    // middle piece reads as 0, and a fourth piece is not compared.
    const Row rows[] = {
        {"3.1", "3.1.0", false, false, 0},    {"3.1.5", "3.2.5", false, true, 0},
        {"3.1.5", "3.2.6", false, true, -1},  {"3.1.5", "3.2.6", true, true, 0},
        {"3.1.5", "3.2.0", false, false, -1}, {"4.0", "3.9.9", false, false, 1},
        {"3.1.7", "3.1.5", false, false, 1},  {"3.1.7", "3.1.5", true, false, 0},
        {"3.x.2", "3.0.2", false, false, 0},  {"3.1.0.9", "3.1.0.1", false, false, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CompareVersions(QLatin1String(row.installed), QLatin1String(row.candidate), row.ignorePoint,
                                  row.ignoreMinor),
                  row.expected)
            << row.installed << " vs " << row.candidate;
}

TEST_F(MsiHandlerTest, AVersionWithoutANumberInFrontIsInvalid)
{
    int major = 0, minor = 0, point = 0;
    EXPECT_FALSE(stpParseVersion(QStringLiteral("v3.1"), major, minor, point));
    EXPECT_TRUE(stpParseVersion(QStringLiteral("..3...7"), major, minor, point));
    // The pieces left are 3 and 7, so major is 3, minor 7 and point 0: 300 + 70 + 0 = 370.
    EXPECT_EQ(major * 100 + minor * 10 + point, 370);
    EXPECT_EQ(CompareVersions(QStringLiteral("beta"), QStringLiteral("3.1"), false, false), -100);
    // The log line names both texts, although just "beta" is invalid.
    EXPECT_TRUE(logText().contains(QStringLiteral("CompareVersions: at least one invalid version string (beta,3.1)")));
}

TEST_F(MsiHandlerTest, StatusComparesThePackageWithTheRecordedProduct)
{
    struct Row {
        const char* package;
        const char* installed;  // null: nothing recorded
        const char* settings;
        STP::eStatus expected;
        const char* logLine;
    };
    // The rows without settings show the defaults: a rebuilt package of the same version fails, a
    // higher version is to be installed, and a lower one leaves the recorded product in place and
    // counts as installed. The rows with settings override the first and the last of these.
    const Row rows[] = {
        {"product-3.1.0.msi", nullptr, "", STP::Unavailable,
         "Installing \"Fixture Paint\" because it is not installed"},
        {"product-3.1.0.msi", "product-3.1.0.msi", "", STP::Installed, "because package code matches installed"},
        {"product-3.1.0.msi", "product-3.1.0-rebuilt.msi", "", STP::Failed, "(package code differs)"},
        {"product-3.1.0.msi", "product-3.1.0-rebuilt.msi", "<pkgdif_state_action>install</pkgdif_state_action>",
         STP::NotInstalled, "Installing \"Fixture Paint\" as directed. (package code differs)"},
        {"product-3.2.0.msi", "product-3.1.0.msi", "", STP::NotInstalled, "as directed. (Upgrade)"},
        {"product-3.1.0.msi", "product-3.2.0.msi", "", STP::Installed,
         "Not Installing \"Fixture Paint\" as directed. (Downgrade)"},
        {"product-3.1.0.msi", "product-3.2.0.msi", "<downgrade_state_action>fail</downgrade_state_action>", STP::Failed,
         "(Downgrade)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.package) + " over " + (row.installed ? row.installed : "nothing"));
        // The product is recorded before the handler is asked. A null row leaves the store empty,
        // which gives Unavailable and not NotInstalled.
        if (row.installed)
            registerInstalled(kProductCode, QStringLiteral("Fixture Paint"), fixture(QLatin1String(row.installed)));
        TStpMsiHandler* msi = loadPackage(fixture(QLatin1String(row.package)), QLatin1String(row.settings));
        ASSERT_TRUE(msi);
        EXPECT_EQ(msi->status(), row.expected);
        EXPECT_TRUE(logText().contains(QLatin1String(row.logLine))) << qPrintable(logText());
        // The check is made again each time and never stored.
        EXPECT_EQ(msi->status(), row.expected);
        // Clearing the store keeps this row's product from the next one, and clearing the log
        // keeps an earlier line from satisfying the next search. The msi pointer is not used after
        // this.
        restart();
    }
}

TEST_F(MsiHandlerTest, AnotherPackageOfTheSameVersionFailsWithTheMessageFilledIn)
{
    registerInstalled(kProductCode, QStringLiteral("Fixture Paint"),
                      fixture(QStringLiteral("product-3.1.0-rebuilt.msi")));
    TStpMsiHandler* msi = loadPackage(fixture(QStringLiteral("product-3.1.0.msi")));
    // The spy has to be connected before status(), because the check itself sends the message.
    QSignalSpy messages(msi, &TStpHandler::exceptionMessage);
    EXPECT_EQ(msi->status(), STP::Failed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].value<STP::eMessageType>(), STP::Fatal);
    // The text starting with the display name shows that the placeholder was filled in.
    EXPECT_TRUE(msi->exceptionText().startsWith(
        QStringLiteral("Fixture Paint could not be installed because a package with the same version number")))
        << qPrintable(msi->exceptionText());
}

TEST_F(MsiHandlerTest, TheRecordedProductIsFoundByNameWhenItsCodeIsNotAKey)
{
    // Recorded under another key with the product's name.
    registerInstalled(QStringLiteral("{00000000-0000-0000-0000-000000000001}"), QStringLiteral("Fixture Paint"),
                      fixture(QStringLiteral("product-3.1.0.msi")));
    // The package's own code has no uninstall entry here, so the display name is the link to the
    // recorded package, which is the same file and therefore matches.
    TStpMsiHandler* msi = loadPackage(fixture(QStringLiteral("product-3.1.0.msi")));
    EXPECT_EQ(msi->status(), STP::Installed);
}

TEST_F(MsiHandlerTest, AnUnreadablePackageIsInstalledWithoutADecision)
{
    TStpMsiHandler* msi = loadPackage(write(QStringLiteral("broken.msi"), "not a package"));
    // A package that cannot be read counts as NotInstalled, not Failed, so the component remains
    // one to install.
    EXPECT_EQ(msi->status(), STP::NotInstalled);
    EXPECT_TRUE(logText().contains(QStringLiteral("Could not open database with mode read-only")));
}

TEST_F(MsiHandlerTest, EveryStyleButFullHidesTheInstallersInterfaceAndItsRestart)
{
    // The level is the value last given to MsiSetInternalUI, and background is the argument of the
    // one background signal that setup() sends.
    struct Row {
        const char* ui;
        int level;
        bool suppressed;
        bool background;
    };
    const Row rows[] = {
        {"full", 5, false, true}, {"none", 2, true, false}, {"quiet", 2, true, false}, {"silent", 2, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ui);
        // The command line of the description shows that the restart property is appended to it
        // and does not replace it.
        TStpMsiHandler* msi = scripted(QStringLiteral("<ui>%1</ui><command_line>A=1</command_line>").arg(row.ui));
        QSignalSpy background(msi, &TStpHandler::background);
        QSignalSpy changes(msi, &TStpHandler::stateChange);
        EXPECT_TRUE(msi->setup());
        EXPECT_EQ(lastStoredStatus(changes), STP::Installed);
        EXPECT_EQ(internalLevel(), row.level);
        // For "quiet" the record ends in "A=1 REBOOT=ReallySuppress " with its trailing blank, for
        // "full" in plain "A=1". The whole text is compared, so a second call or a leftover from
        // an earlier row would fail the row.
        const QString expected = QStringLiteral("install|%1|A=1%2\n")
                                     .arg(path(QStringLiteral("package.msi")),
                                          row.suppressed ? QStringLiteral(" REBOOT=ReallySuppress ") : QString());
        EXPECT_EQ(calls(), expected);
        ASSERT_EQ(background.size(), 1);
        EXPECT_EQ(background[0][0].toBool(), row.background);
        restart();
    }
}

TEST_F(MsiHandlerTest, ProgressMessagesMoveTheBar)
{
    TStpMsiHandler* msi = scripted(QStringLiteral("<ui>quiet</ui>"));
    // The queued messages reach the handler inside setup(), in this order. Field 1 selects the
    // action: 0 starts a bar with the total in field 2, 2 advances it, 1 sets the step for each
    // action data message, and 3 enlarges the total.
    addMessage(msi::kMessageProgress, u"1: 0 2: 1000 3: 0 4: 0");
    addMessage(msi::kMessageProgress, u"1: 2 2: 250");
    addMessage(msi::kMessageProgress, u"1: 1 2: 10 3: 1");
    addMessage(msi::kMessageActionData, u"File: a");
    addMessage(msi::kMessageActionData, u"File: b");
    addMessage(msi::kMessageProgress, u"5: 1");
    addMessage(msi::kMessageProgress, u"1: 3 2: 500");
    QSignalSpy progress(msi, &TStpHandler::progressUpdate);
    EXPECT_TRUE(msi->setup());
    QList<QPair<int, int>> seen;
    for (const QList<QVariant>& update : progress)
        seen.append({update[0].toInt(), update[1].toInt()});
    // The bar starts at 0 of 1000 and moves by 250. Each action data message then adds the step of
    // 10, giving 260 and 270, and the last message raises the total by 500 to 1500. Setting the
    // step and the text "5: 1" send no update, so seven messages give five entries.
    const QList<QPair<int, int>> expected = {{0, 1000}, {250, 1000}, {260, 1000}, {270, 1000}, {270, 1500}};
    EXPECT_EQ(seen, expected);
    // A message that does not parse is still answered.
    EXPECT_EQ(answers(), QStringLiteral("1 1 1 1 1 1 1 "));
}

TEST_F(MsiHandlerTest, ProgressFieldsBeyondTheFourFailTheParse)
{
    int fields[4];
    // Fields are numbered from 1 to the given count, so 5 and 0 both fall outside. A blank text
    // and a missing target array fail as well.
    EXPECT_FALSE(TStpMsiHandler::parseProgressFields(QStringLiteral("5: 1"), fields, 4));
    EXPECT_FALSE(TStpMsiHandler::parseProgressFields(QStringLiteral("0: 1"), fields, 4));
    EXPECT_FALSE(TStpMsiHandler::parseProgressFields(QStringLiteral("   "), fields, 4));
    EXPECT_FALSE(TStpMsiHandler::parseProgressFields(QStringLiteral("1: 2"), nullptr, 4));
    // A token without a colon is taken as the value of the field named last, and a value that is
    // not a number does not fail the parse.
    ASSERT_TRUE(TStpMsiHandler::parseProgressFields(QStringLiteral(" 2:  7 x  4: 9 "), fields, 4));
    // The array was never initialised by the test, so the zeros for fields 1 and 3 show that the
    // parser clears entries the text does not name. Field n lands at index n - 1.
    EXPECT_EQ(fields[0], 0);
    EXPECT_EQ(fields[1], 0);  // "x" replaces the 7 and is not a number
    EXPECT_EQ(fields[2], 0);
    EXPECT_EQ(fields[3], 9);
}

TEST_F(MsiHandlerTest, CancelIsAnsweredToTheNextProgressMessage)
{
    // The fake answers 1602 whatever the handler returns to its messages, so the cancel answer and
    // the failure text are checked independently of each other.
    TStpMsiHandler* msi = scripted(QStringLiteral("<ui>quiet</ui>"), 1602);
    addMessage(msi::kMessageActionData, u"File: a");
    addMessage(msi::kMessageProgress, u"1: 2 2: 1");
    // The cancel is already pending when the first message arrives. Action data is still answered
    // 1, and the progress message after it gets 2.
    msi->stpManager()->cancel();
    QSignalSpy changes(msi, &TStpHandler::stateChange);
    EXPECT_FALSE(msi->setup());
    EXPECT_EQ(answers(), QStringLiteral("1 2 "));
    EXPECT_EQ(lastStoredStatus(changes), STP::Failed);
    EXPECT_EQ(msi->exceptionText(), QStringLiteral("You have chosen to terminate the installation of Fixture Paint."));
}

TEST_F(MsiHandlerTest, ResultsBecomeStatusRestartAdviceAndTexts)
{
    struct Row {
        MSIUINT result;
        bool success;
        bool reboot;
        const char* text;
    };
    // 3010 is a success that also asks for a restart. 1638 has a text of its own, while 1603 falls
    // back to the general text with the number filled in.
    const Row rows[] = {
        {0, true, false, ""},
        {3010, true, true, ""},
        {1638, false, false, "Another version of this product is already installed."},
        {1603, false, false, "Unknown error code: (1603)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        TStpMsiHandler* msi = scripted(QStringLiteral("<ui>silent</ui>"), row.result);
        QSignalSpy changes(msi, &TStpHandler::stateChange);
        EXPECT_EQ(msi->setup(), row.success);
        EXPECT_EQ(lastStoredStatus(changes), row.success ? STP::Installed : STP::Failed);
        // The flag lives in the manager, and the next row loads a new one, so the restart advice
        // of the 3010 row does not carry over.
        EXPECT_EQ(msi->stpManager()->needReboot(), row.reboot);
        // An empty text in the row demands that no exception text was set; the others are compared
        // by their beginning.
        if (*row.text)
            EXPECT_TRUE(msi->exceptionText().startsWith(QLatin1String(row.text))) << qPrintable(msi->exceptionText());
        else
            EXPECT_TRUE(msi->exceptionText().isEmpty());
        restart();
    }
}

TEST_F(MsiHandlerTest, PatchesGoToApplyPatchAndOtherTypesRunNothing)
{
    TStpMsiHandler* msi = scripted(QStringLiteral("<ui>full</ui><type>patch</type>"));
    EXPECT_TRUE(msi->setup());
    // The full interface appends no restart property and no command line is given, so nothing
    // follows the last bar. The fake leaves the install package and the type out of its record.
    EXPECT_EQ(calls(), QStringLiteral("patch|%1|\n").arg(path(QStringLiteral("package.msi"))));
    restart();
    // The earlier handler went with its manager in restart(), so the pointer has to be taken
    // again.
    msi = scripted(QStringLiteral("<type>repair</type>"));
    QSignalSpy changes(msi, &TStpHandler::stateChange);
    // A type that is neither an installation nor a patch reaches no entry point, yet setup()
    // reports success and stores Installed.
    EXPECT_TRUE(msi->setup());
    EXPECT_EQ(lastStoredStatus(changes), STP::Installed);
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(MsiHandlerTest, InstallerMessagesBecomeExceptionsByKind)
{
    TStpMsiHandler* msi = scripted(QStringLiteral("<ui>quiet</ui>"));
    QSignalSpy messages(msi, &TStpHandler::exceptionMessage);
    // The handler is called directly, without an installation. The added 0x10 shows that the low
    // bits do not affect which kind is recognised.
    EXPECT_EQ(msi->msiMessage(msi::kMessageError | 0x10, QStringLiteral("disk full")), 1);
    EXPECT_EQ(msi->msiMessage(msi::kMessageWarning, QStringLiteral("careful")), 1);
    EXPECT_EQ(msi->msiMessage(msi::kMessageFatalExit, QStringLiteral("gone")), 1);
    // These two kinds are answered 0 and raise no exception, which is why five calls leave three
    // messages.
    EXPECT_EQ(msi->msiMessage(0x05000000, QStringLiteral("files in use")), 0);
    EXPECT_EQ(msi->msiMessage(0x0F000000, QStringLiteral("unknown")), 0);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0][0].value<STP::eMessageType>(), STP::Error);
    EXPECT_EQ(messages[1][0].value<STP::eMessageType>(), STP::Warning);
    EXPECT_EQ(messages[2][0].value<STP::eMessageType>(), STP::Fatal);
    // A fatal message leaves the status to the installation's result.
    EXPECT_FALSE(msi->isAborted());
}

TEST_F(MsiHandlerTest, WithoutTheLibraryTheStatusSeesNothingAndTheInstallFails)
{
    TStpMsiHandler* msi = loadPackage(fixture(QStringLiteral("product-3.1.0.msi")), QStringLiteral("<ui>quiet</ui>"));
    // The path leads into a folder that does not exist, so nothing can be loaded from here on.
    useLibrary(path(QStringLiteral("nowhere/msi.dll")));
    // A missing library looks the same to status() as an unreadable package; the failure shows up
    // in setup().
    EXPECT_EQ(msi->status(), STP::NotInstalled);
    EXPECT_FALSE(msi->setup());
    // No library was there to answer, so this number is supplied on the installer's side and goes
    // through the general text for unknown codes.
    EXPECT_EQ(msi->exceptionText(), QStringLiteral("Unknown error code: (1626)"));
}
