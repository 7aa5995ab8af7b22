/*
 * Checks how numbers become text with units and how resource monitors collect samples. Formatter
 * cases compare finished strings, with the digit separator coming from a translator installed on a
 * core application. Monitor cases drive sampling by hand, through tick() or by emitting the shared
 * timer's signal, so they need neither an event loop nor elapsed time. Scripted values replace
 * real measurements except in the disk case, which measures real volumes listed in a mount table
 * written for the test.
 */
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/number_formatter.h"
#include "installer/libraries/plugin/resource_monitor.h"
#include "installer/libraries/plugin/system_utils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <memory>

TEST(NumberFormatter, UnitsByPowersOf1024)
{
    // With -1 the unit follows from the size of the value; the fixed index 1 further down pins it
    // to kilobytes.
    const TKycNumberFormatter formatter(TKycNumberFormatter::LongTexts, -1);
    struct Case {
        double value;
        const char* text;
    };
    // A larger unit starts only above 1024 of the smaller one: 1073741824 is still "1024
    // megabytes", and one byte more gives "1 gigabyte". Fractions are cut, so 1536 / 1024 = 1.5
    // reads as 1, and both 0 and 1 take the singular.
    const Case cases[] = {
        {0, "0 byte"},
        {1024, "1024 bytes"},
        {1536, "1 kilobyte"},
        {2048, "2 kilobytes"},
        {1073741824.0, "1024 megabytes"},
        {1073741825.0, "1 gigabyte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatter.format(c.value), c.text) << c.value;
    const TKycNumberFormatter shortForm(TKycNumberFormatter::ShortTexts, -1);
    EXPECT_EQ(shortForm.format(1), "1B");
    // The shift needs a 64-bit operand, since 5 * 2^40 does not fit an int.
    EXPECT_EQ(shortForm.format(qint64{5} << 40), "5TB");
    const TKycNumberFormatter fixed(TKycNumberFormatter::LongTexts, 1);
    EXPECT_EQ(fixed.format(1073741824.0), "1048576 kilobytes");
}

namespace {

// Answers a single lookup, the thousands separator, and returns a null string for other texts,
// which Qt takes as "no translation here".
class SeparatorTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QByteArray(context) == "TKycNumberFormatter" && QByteArray(source) == "Thousands Separator"
                   ? QStringLiteral(",")
                   : QString();
    }
    // The base class counts as empty while no translation file is loaded; this one keeps its text
    // in code.
    bool isEmpty() const override { return false; }
};

}  // namespace

TEST(NumberFormatter, GroupsDigitsAndRejectsText)
{
    // The application keeps a reference to argc, so these variables are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    SeparatorTranslator translator;
    QCoreApplication::installTranslator(&translator);
    TKycNumberFormatter formatter(TKycNumberFormatter::GroupDigits, 0);
    // A bare %1 as the first unit's text leaves just the number, so grouping can be compared
    // without a unit name.
    formatter.setUnitTexts({"%1"}, {});
    EXPECT_EQ(formatter.flags(), TKycNumberFormatter::GroupDigits);
    EXPECT_EQ(formatter.format(1234567), "1,234,567");
    EXPECT_EQ(formatter.format(123), "123");
    EXPECT_EQ(formatter.format(QString("999")), "999");

    QTemporaryDir folder;
    kycLogInstance().open(folder.filePath("log"));
    EXPECT_TRUE(formatter.format(QString("12x")).isNull());
    // Closed before the file is read back, so that the logged line is on disk.
    kycLogInstance().close();
    QFile log(folder.filePath("log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith(" : Cannot format 12x as a number\n"));
}

namespace {

// Plays back a queue of values against a fixed capacity of 100; an empty queue counts as a failed
// sample.
class FakeMonitor : public TKycResourceMonitor {
public:
    QList<double> values;
    bool sample(double& value, double& capacity) override
    {
        if (values.isEmpty())
            return false;
        value = values.takeFirst();
        capacity = 100;
        return true;
    }
};

}  // namespace

TEST(ResourceMonitor, StatisticsOfTheSamples)
{
    FakeMonitor monitor;
    int updates = 0;
    QObject::connect(&monitor, &TKycResourceMonitor::updated, [&] { ++updates; });
    monitor.values = {5};
    monitor.tick();
    EXPECT_EQ(monitor.firstValue(), 5);
    EXPECT_EQ(monitor.lastValue(), 5);
    EXPECT_EQ(monitor.minimum(), 5);
    EXPECT_EQ(monitor.maximum(), 5);
    EXPECT_EQ(monitor.capacity(), 100);
    EXPECT_FALSE(monitor.firstTime().isNull());
    monitor.values = {9, 1};
    monitor.tick();
    monitor.tick();
    monitor.tick();  // a failed sample changes nothing
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(monitor.sampleCount(), 3);
    EXPECT_EQ(monitor.minimum(), 1);
    EXPECT_EQ(monitor.maximum(), 9);
    // (5 + 9 + 1) / 3 = 5; the fourth tick found the queue empty and is not counted.
    EXPECT_EQ(monitor.average(), 5);
    // Starting again discards the earlier samples, and the average of no samples is 0 rather than
    // a division by zero.
    monitor.start();
    EXPECT_EQ(monitor.sampleCount(), 0);
    EXPECT_EQ(monitor.average(), 0);

    FakeMonitor negative;
    negative.values = {-3};
    negative.tick();
    EXPECT_EQ(negative.minimum(), -3);
    EXPECT_EQ(negative.maximum(), 0);  // the maximum takes a first sample only above 0
}

TEST(ResourceMonitor, OneSharedTimer)
{
    EXPECT_EQ(TKycResourceMonitor::checkTimer(), nullptr);
    auto first = std::make_unique<FakeMonitor>();
    auto second = std::make_unique<FakeMonitor>();
    TKycResourceMonitor::setInterval(1000);
    QTimer* timer = TKycResourceMonitor::checkTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    first->values = {1};
    second->values = {2};
    first->start();
    second->start();
    // The signal's private argument type cannot be named here, but empty braces still construct
    // it.
    emit timer->timeout({});  // the timer driven by hand
    EXPECT_EQ(first->sampleCount(), 1);
    EXPECT_EQ(second->sampleCount(), 1);
    // A stopped monitor ignores the shared timer, so the queued 3 is never taken and its count
    // stays at 1.
    second->stop();
    second->values = {3};
    first->values = {4};
    emit timer->timeout({});
    EXPECT_EQ(second->sampleCount(), 1);
    EXPECT_EQ(first->lastValue(), 4);
    TKycResourceMonitor::setInterval(500);
    EXPECT_EQ(TKycResourceMonitor::checkTimer(), timer);
    EXPECT_EQ(TKycResourceMonitor::interval(), 500);
    // The timer goes away with the last monitor; setInterval() alone is enough to bring one back.
    first.reset();
    second.reset();
    EXPECT_EQ(TKycResourceMonitor::checkTimer(), nullptr);
    TKycResourceMonitor::setInterval(1000);
    EXPECT_NE(TKycResourceMonitor::checkTimer(), nullptr);
}

TEST(ResourceMonitor, OneDiskMonitorPerReadableVolume)
{
    QTemporaryDir folder;
    const QString table = folder.filePath("mounts");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("/dev/a / ext4 rw 0 0\nx " + folder.path().toUtf8() + " tmpfs rw 0 0\ny /missing/volume ext4 rw 0 0\n")
                   .constData());
    // Closed first, so that the entries are on disk before the table is read.
    file.close();
    kycSetMountTable(table);
    TKycFreeDiskSpaceMonitorCollection collection;
    ASSERT_EQ(collection.monitors().size(), 3);  // the missing one is measured on its parent volume
    collection.tickAll();
    EXPECT_EQ(collection.monitors()[0]->path(), "/");
    EXPECT_EQ(collection.monitors()[0]->sampleCount(), 1);
    EXPECT_GT(collection.monitors()[0]->capacity(), 0);
}
