// The wrappers read packages as msitools' msiinfo does, through whichever
// library they are pointed at.
#include "installer/libraries/msi/stp_msi_database.h"
#include "installer/libraries/msi/tests/msi_fixture.h"

#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Runs the real msiinfo and answers its output, which the tests take as the expected values. A
// failed run is recorded as a test failure, but the function still returns whatever was printed.
QString msiinfo(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // msiinfo prints times in the zone of its environment. Fixing it to UTC keeps the comparison
    // with the stored times independent of the machine.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("msiinfo"), arguments);
    // With -1 the wait has no time limit, so the exit code and output are read only after the
    // program has ended.
    EXPECT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "Thu Dec 17 13:34:16 2026" as the summary stores it.
QString stamp(const QString& text)
{
    // The C locale is needed for the English day and month names. simplified() folds the double
    // space that pads a one-digit day, as in "Dec  7", which the single "d" would not match. The
    // sample above becomes "20261217133416".
    const QDateTime time = QLocale::c().toDateTime(text.simplified(), QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    EXPECT_TRUE(time.isValid()) << text.toStdString();
    return time.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Gives each test its own wrapper around the 3.1.0 package. The base class is set up first,
// because the library and the fixture path come from it, and torn down last, so the wrapper is
// released while both still exist.
class WrapperTest : public MsiTest {
protected:
    void SetUp() override
    {
        MsiTest::SetUp();
        database = new TStpMsiDatabase(stpMsiLibrary(), fixture(QStringLiteral("product-3.1.0.msi")));
    }
    void TearDown() override
    {
        // Wrappers are reference counted: the creator gives up its reference with release() and
        // does not delete the object.
        database->release();
        MsiTest::TearDown();
    }
    TStpMsiDatabase* database = nullptr;
};

}  // namespace

// Compares each row of the Property table with msiinfo's export, so the expected values do not
// have to be repeated here.
TEST_F(WrapperTest, PropertyTableMatchesMsiinfoExport)
{
    const QStringList lines =
        msiinfo({QStringLiteral("export"), database->path(), QStringLiteral("Property")}).split(QLatin1Char('\n'));
    TKycSymbolTable& properties = database->readProperties();
    int compared = 0;
    // Three lines of column names, types and keys come first.
    for (int i = 3; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QString key = line.section(QLatin1Char('\t'), 0, 0);
        // The key is the first tab-separated column and the value is everything after the first
        // tab, so "ProductVersion", tab, "3.1.0" is split into those two texts.
        EXPECT_EQ(properties.toString(key), line.section(QLatin1Char('\t'), 1)) << key.toStdString();
        ++compared;
    }
    // Without a minimum, an empty export would skip the loop and the test would pass having
    // compared nothing.
    EXPECT_GE(compared, 6);
    EXPECT_EQ(properties.toString(QStringLiteral("ProductVersion")), QStringLiteral("3.1.0"));
}

// Goes through msiinfo's "label: value" lines and looks each value up under the names the wrapper
// stores it by. Some values are stored under two names, and both have to agree with the one line.
TEST_F(WrapperTest, SummaryInformationMatchesMsiinfoSuminfo)
{
    TKycSymbolTable& summary = database->summaryInformation(0)->readProperties();
    // msiinfo's labels and the names the values are stored under.
    const QMap<QString, QStringList> names = {
        {QStringLiteral("Title"), {QStringLiteral("Title")}},
        {QStringLiteral("Subject"), {QStringLiteral("Subject")}},
        {QStringLiteral("Author"), {QStringLiteral("Author")}},
        {QStringLiteral("Keywords"), {QStringLiteral("Keywords")}},
        {QStringLiteral("Comments"), {QStringLiteral("Comments")}},
        {QStringLiteral("Template"), {QStringLiteral("Template")}},
        {QStringLiteral("Revision number (UUID)"), {QStringLiteral("RevNumber"), QStringLiteral("PackageCode")}},
        {QStringLiteral("Created"), {QStringLiteral("Create_Dtm")}},
        {QStringLiteral("Last saved"), {QStringLiteral("LastSave_Dtm")}},
        {QStringLiteral("Version"), {QStringLiteral("PageCount"), QStringLiteral("MinVersion")}},
        {QStringLiteral("Source"), {QStringLiteral("WordCount"), QStringLiteral("SourceFlags")}},
        {QStringLiteral("Application"), {QStringLiteral("AppName")}},
        {QStringLiteral("Security"), {QStringLiteral("Security")}},
    };
    int compared = 0;
    for (const QString& line : msiinfo({QStringLiteral("suminfo"), database->path()}).split(QLatin1Char('\n'))) {
        // Splits at the first ": " only, so a value that contains one itself stays whole. Lines
        // without it carry no value and are passed over.
        const int colon = line.indexOf(QStringLiteral(": "));
        if (colon < 0)
            continue;
        const QString label = line.left(colon);
        QString value = line.mid(colon + 2);
        // An unknown label has to stop the test: its list of names would be empty, and the line
        // would silently go unchecked.
        ASSERT_TRUE(names.contains(label)) << label.toStdString();
        for (const QString& name : names[label]) {
            SCOPED_TRACE(name.toStdString());
            if (label == QLatin1String("Created") || label == QLatin1String("Last saved")) {
                // msiinfo prints a readable date while the table holds digits, so the printed side
                // is converted first.
                EXPECT_EQ(summary.toString(name), stamp(value));
            } else if (summary.kind(name) == SKycSymbol::Int) {
                // A printed number may be followed by a space and an explanation, so only the part
                // before the first space is compared.
                EXPECT_EQ(summary.toInt(name), value.section(QLatin1Char(' '), 0, 0).toInt());
            } else {
                EXPECT_EQ(summary.toString(name), value);
            }
            ++compared;
        }
    }
    // The map lists 16 names under its 13 labels. Asking for 14 allows a little to go unprinted
    // but fails if whole parts of the output are missed.
    EXPECT_GE(compared, 14);
    // Ids the package does not carry store nothing, and later ones are still read.
    for (const char* absent : {"LastAuthor", "EditTime", "LastPrinted", "CharCount", "TransformFlags"})
        EXPECT_FALSE(summary.contains(QLatin1String(absent))) << absent;
    // The revision number is the package code, so the two names must not drift apart.
    EXPECT_EQ(summary.toString(QStringLiteral("PackageCode")), summary.toString(QStringLiteral("RevNumber")));
}

// The second read has to be answered from what the first one stored, which the single "Opening
// database" line in the log proves.
TEST_F(WrapperTest, ReadingTwiceOpensThePackageOnce)
{
    database->readProperties();
    const QString product = database->readProperties().toString(QStringLiteral("ProductName"));
    EXPECT_EQ(product, QStringLiteral("Fixture Paint"));
    EXPECT_EQ(logText().count(QStringLiteral("Opening database")), 1);
    // After reading, the handle is already given back, yet isOpen() still answers true. It tells
    // that the package was opened successfully, not that a handle is held.
    EXPECT_FALSE(database->handle());
    EXPECT_TRUE(database->isOpen());
}

// Reads values of 1500 and 1300 characters, one from a table and one from the summary, and the
// shorter values beside them. The short ones show that a long text does not upset the reading of
// its neighbours.
TEST_F(WrapperTest, TextsOfAThousandCharactersAndMoreAreReadWhole)
{
    auto* package = new TStpMsiDatabase(stpMsiLibrary(), fixture(QStringLiteral("long-texts.msi")));
    TKycSymbolTable& properties = package->readProperties();
    EXPECT_EQ(properties.toString(QStringLiteral("LongValue")).size(), 1500);
    EXPECT_EQ(properties.toString(QStringLiteral("ShortValue")), QStringLiteral("short"));
    TKycSymbolTable& summary = package->summaryInformation(0)->readProperties();
    EXPECT_EQ(summary.toString(QStringLiteral("Comments")).size(), 1300);
    // The length alone would also be right for a buffer of wrong content, so the start of the text
    // is checked too.
    EXPECT_TRUE(summary.toString(QStringLiteral("Comments")).startsWith(QStringLiteral("ABCDEFG")));
    // The names after the long one are read as well.
    EXPECT_EQ(summary.toString(QStringLiteral("Template")), QStringLiteral("Intel;1033"));
    EXPECT_FALSE(summary.toString(QStringLiteral("RevNumber")).isEmpty());
    package->release();
}

// Points the wrappers at a library that does not exist. The database object was made in SetUp,
// before the switch, and must still follow it and answer an empty value.
TEST_F(WrapperTest, AMissingLibraryAnswersTheFallbacks)
{
    useLibrary(path(QStringLiteral("nowhere/msi.dll")));
    EXPECT_TRUE(database->readProperties().toString(QStringLiteral("ProductCode")).isEmpty());
    // Each function has a fallback that fits its result: an error code for the install, -1 for the
    // product state, and 0, no handle, for the error record.
    EXPECT_EQ(stpMsiLibrary()->MsiInstallProductW(u"x.msi", u""), 1626u);
    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(u"{x}"), -1);
    EXPECT_EQ(stpMsiLibrary()->MsiGetLastErrorRecord(), 0u);
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("could not load library ") + path(QStringLiteral("nowhere/msi.dll"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not resolve function: MsiOpenDatabaseW in library: ")));
}

// Checks that a database holds exactly one reference to its library for as long as it lives.
// Counts are compared with a starting value because the fixture's own database holds a reference
// as well.
TEST_F(WrapperTest, ReferencesKeepTheLibraryAlive)
{
    TStpMsiLibrary* library = stpMsiLibrary();
    const int before = library->references();
    auto* other = new TStpMsiDatabase(library, database->path());
    EXPECT_EQ(library->references(), before + 1);
    // This raises the count of the database and not that of the library. The release that follows
    // undoes it, and only the last one ends the object and drops its hold on the library.
    other->ref();
    other->release();
    EXPECT_EQ(library->references(), before + 1);
    other->release();
    EXPECT_EQ(library->references(), before);
}

// A package that cannot be opened still yields a property table, which is merely empty, so callers
// need isOpen() or the log to notice. The installer's text after the final colon is left open, as
// its wording is not the wrapper's.
TEST_F(WrapperTest, AFailedOpenLogsTheModeAndTheInstallersText)
{
    auto* missing = new TStpMsiDatabase(stpMsiLibrary(), path(QStringLiteral("absent.msi")));
    EXPECT_TRUE(missing->readProperties().toString(QStringLiteral("ProductCode")).isEmpty());
    EXPECT_FALSE(missing->isOpen());
    EXPECT_TRUE(logText().contains(QStringLiteral("Could not open database with mode read-only ") +
                                   path(QStringLiteral("absent.msi")) + QStringLiteral(": ")));
    missing->release();
}
