/*
 * Reads a package's Property table and summary information through the Windows Installer functions
 * and keeps both in symbol tables. Each readProperties() opens the handles it needs, copies
 * everything out and closes them again, so the package is not held open between calls. The summary
 * object belongs to the database object and borrows its handle, so the database has to be open
 * before the summary is. Once at least one entry is stored, later calls return the table without
 * touching the package.
 */
#include "installer/libraries/msi/stp_msi_database.h"

#include "installer/libraries/plugin/log.h"

#include <QDateTime>
#include <QVector>

namespace {

struct SOpenMode {
    std::uintptr_t persist;
    const char* name;
};
// Indexed directly by TStpMsiDatabase::Mode, so the order here must match that enum and a mode
// must lie between 0 and 5.
const SOpenMode kOpenModes[] = {
    {msi::kOpenCreateDirect, "direct-create"}, {msi::kOpenCreate, "create"},     {msi::kOpenDirect, "direct"},
    {msi::kOpenReadOnly, "read-only"},         {msi::kOpenTransact, "transact"}, {msi::kOpenPatchFile, "patchfile"},
};

// Names that share an id are each given the value.
struct SSummaryName {
    const char* name;
    MSIUINT id;
};
// The order matters when a read fails, because readProperties() stops at the first error and
// leaves the later names unset. Id 9, for instance, is stored as both RevNumber and PackageCode.
const SSummaryName kSummaryNames[] = {
    {"Codepage", 1},    {"Title", 2},        {"Subject", 3},      {"Author", 4},        {"Keywords", 5},
    {"Comments", 6},    {"Template", 7},     {"LastAuthor", 8},   {"RevNumber", 9},     {"PackageCode", 9},
    {"EditTime", 10},   {"LastPrinted", 11}, {"Create_Dtm", 12},  {"LastSave_Dtm", 13}, {"PageCount", 14},
    {"MinVersion", 14}, {"WordCount", 15},   {"SourceFlags", 15}, {"CharCount", 16},    {"TransformFlags", 16},
    {"AppName", 18},    {"Security", 19},
};

constexpr MSIDWORD kBufferSize = 1024;

// The pointer refers to the string's own data, so it is valid only while that string lives
// unchanged.
const char16_t* utf16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// A text handed back through a buffer; a text that does not fit the first
// buffer is asked for again with room for all of it, so long values are
// kept whole.
template <class Read>
MSIUINT readText(Read read, QString& text)
{
    QVector<char16_t> buffer(static_cast<int>(kBufferSize));
    MSIDWORD size = kBufferSize;
    MSIUINT result = read(buffer.data(), &size);
    if (result == msi::kMoreData) {
        // The size that comes back does not count the terminator. A text of 3000 characters fails
        // with size 3000, so the second call gets a buffer of 3001 and is told so.
        buffer.resize(static_cast<int>(size) + 1);
        size += 1;
        result = read(buffer.data(), &size);
    }
    // On success size is the length without the terminator. On failure the caller's text is left
    // alone.
    if (result == 0)
        text = QString::fromUtf16(buffer.data(), static_cast<int>(size));
    return result;
}

// Windows file time (100 ns since 1601) as the calendar time it stores.
QString fileTimeText(const MSIFILETIME& time)
{
    const quint64 ticks = (static_cast<quint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // 11644473600 is the number of seconds from 1601 to 1970. Ticks of 116444736000000000 thus
    // become second 0 and the text 19700101000000; fractions of a second are cut off.
    const qint64 seconds = static_cast<qint64>(ticks / 10000000u) - 11644473600LL;
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    if (!moment.isValid())
        return QString();
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QString::asprintf("%04u%02u%02u%02u%02u%02u", unsigned(d.year()), unsigned(d.month()), unsigned(d.day()),
                             unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()));
}

}  // namespace

TStpMsiDatabase::TStpMsiDatabase(TStpMsiBase* library, const QString& path, int mode)
    : TStpMsiBase(library), path_(path), mode_(mode)
{}

TStpMsiDatabase::~TStpMsiDatabase()
{
    // The summary is deleted here in the body, while path_ still exists, because its own close()
    // logs the database's path.
    close();
    delete summary_;
}

void TStpMsiDatabase::open()
{
    // An open handle is kept, so callers may call open() without checking first.
    if (handle_ != 0)
        return;
    kycLog(QStringLiteral("Opening database %1").arg(path_));
    const SOpenMode& mode = kOpenModes[mode_];
    const MSIUINT result =
        msi()->MsiOpenDatabaseW(utf16(path_), reinterpret_cast<const char16_t*>(mode.persist), &handle_);
    opened_ = result == 0;
    if (!opened_) {
        // Zero is the mark for "not open" that open() and close() test, so a failed call must not
        // leave anything else in the handle.
        handle_ = 0;
        kycLogError(QStringLiteral("Could not open database with mode %1 %2: %3")
                        .arg(QLatin1String(mode.name), path_, errorText(result)));
    }
}

void TStpMsiDatabase::close()
{
    if (handle_ == 0)
        return;
    kycLog(QStringLiteral("Closing database %1").arg(path_));
    closeHandle(handle_, QStringLiteral("database"));
    handle_ = 0;
}

TKycSymbolTable& TStpMsiDatabase::readProperties()
{
    // Counts stored rows rather than reads, so a failed or empty read is tried again on the next
    // call.
    if (stored_ > 0)
        return properties_;
    open();
    MSIHANDLE view = 0;
    // open() returns no result, so the state of the handle decides whether there is a database to
    // query.
    if (msi()->MsiGetDatabaseState(handle_) != msi::kDbStateError) {
        if (msi()->MsiDatabaseOpenViewW(handle_, u"SELECT * FROM `Property`", &view) == 0 &&
            msi()->MsiViewExecute(view, 0) == 0) {
            MSIHANDLE record = 0;
            MSIUINT status = check(msi()->MsiViewFetch(view, &record), QStringLiteral("first fetch from view"));
            // Each round handles one record and fetches the next; running out of rows also gives a
            // nonzero status and ends the loop.
            while (status == 0) {
                QString key;
                QString value;
                check(readText([&](char16_t* b, MSIDWORD* s) { return msi()->MsiRecordGetStringW(record, 1, b, s); },
                               key),
                      QStringLiteral("get key"));
                const MSIUINT valueResult = check(
                    readText([&](char16_t* b, MSIDWORD* s) { return msi()->MsiRecordGetStringW(record, 2, b, s); },
                             value),
                    QStringLiteral("get value"));
                check(msi()->MsiRecordClearData(record), QStringLiteral("clearing record data"));
                // A row whose value could not be read is skipped, and the loop goes on with the
                // next one.
                if (valueResult == 0) {
                    properties_.setString(key, value);
                    ++stored_;
                    kycLog(QStringLiteral("Setting Property %1=%2").arg(key, value));
                }
                // Every fetch hands out a new record handle, so it is closed before the variable
                // is reused. Resetting it to 0 lets the check after the loop tell whether the last
                // fetch left one behind.
                closeHandle(record, QStringLiteral("database, record handle"));
                record = 0;
                status = check(msi()->MsiViewFetch(view, &record), QStringLiteral("subsequent fetch from view"));
            }
            if (record != 0)
                closeHandle(record, QStringLiteral("database, last record handle"));
            check(msi()->MsiViewClose(view), QStringLiteral("closing view"));
        }
        // Outside the inner condition, because the view may have been opened even though executing
        // it failed.
        if (view != 0)
            closeHandle(view, QStringLiteral("database, view handle"));
    }
    // Closes the database also when it was already open before this call, so handle() is 0
    // afterwards.
    close();
    return properties_;
}

// The object is made on the first call and owned by the database; a different updateCount on a
// later call has no effect.
TStpMsiSummaryInformation* TStpMsiDatabase::summaryInformation(int updateCount)
{
    if (!summary_)
        summary_ = new TStpMsiSummaryInformation(this, updateCount);
    return summary_;
}

TStpMsiSummaryInformation::TStpMsiSummaryInformation(TStpMsiDatabase* database, int updateCount)
    : TStpMsiBase(database->library()), database_(database), updateCount_(updateCount)
{}

TStpMsiSummaryInformation::~TStpMsiSummaryInformation() { close(); }

void TStpMsiSummaryInformation::open()
{
    if (handle_ != 0)
        return;
    kycLog(QStringLiteral("Opening summary info %1").arg(database_->path()));
    // Takes the database's current handle, which is why readProperties() opens the database first.
    check(msi()->MsiGetSummaryInformationW(database_->handle(), nullptr, static_cast<MSIUINT>(updateCount_), &handle_),
          QStringLiteral("Opening summary information"));
}

void TStpMsiSummaryInformation::close()
{
    if (handle_ == 0)
        return;
    kycLog(QStringLiteral("Closing summary info %1").arg(database_->path()));
    closeHandle(handle_, QStringLiteral("summary info %1").arg(handle_));
    handle_ = 0;
}

TKycSymbolTable& TStpMsiSummaryInformation::readProperties()
{
    if (stored_ > 0)
        return properties_;
    database_->open();
    open();
    if (handle_ != 0) {
        for (const SSummaryName& entry : kSummaryNames) {
            const QString name = QLatin1String(entry.name);
            MSIUINT type = 0;
            int number = 0;
            MSIFILETIME time{0, 0};
            QString text;
            // One call returns the type together with a number, a time or a text; the type then
            // tells which of them is meaningful.
            const MSIUINT result = readText(
                [&](char16_t* b, MSIDWORD* s) {
                    return msi()->MsiSummaryInfoGetPropertyW(handle_, entry.id, &type, &number, &time, b, s);
                },
                text);
            if (result != 0)
                break;
            // Types other than these store nothing, but the loop goes on; only a failed read ends
            // it.
            if (type == msi::kVtI2 || type == msi::kVtI4) {
                properties_.setInt(name, number);
                ++stored_;
            } else if (type == msi::kVtLpstr) {
                properties_.setString(name, text);
                ++stored_;
            } else if (type == msi::kVtFiletime) {
                const QString stamp = fileTimeText(time);
                // A time that cannot be shown as a date gives an empty text and is left out rather
                // than stored blank.
                if (!stamp.isEmpty()) {
                    properties_.setString(name, stamp);
                    ++stored_;
                }
            }
        }
    }
    // The summary handle was obtained from the database, so it is released before the database is
    // closed.
    close();
    database_->close();
    return properties_;
}
