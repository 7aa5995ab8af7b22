#include "installer/libraries/plugin/log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QStringList debugOutput;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& msg) { debugOutput << msg; }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        debugOutput.clear();
        previous_ = qInstallMessageHandler(recordMessage);
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override { qInstallMessageHandler(previous_); }
    QString path(const char* name) const { return folder_.filePath(name); }
    static QString contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QtMessageHandler previous_ = nullptr;
    QTemporaryDir folder_;
};

}  // namespace

TEST_F(LogTest, LinesCarryTheLocalTime)
{
    TKycLog log(path("a.log"));
    log.debug("hello");
    log.error("broken");
    const QStringList lines = contents(path("a.log")).split('\n');
    ASSERT_EQ(lines.size(), 3);
    const QRegularExpression line("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} : (.*)$");
    EXPECT_EQ(line.match(lines[0]).captured(1), "hello");
    EXPECT_EQ(line.match(lines[1]).captured(1), "ERROR broken");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(debugOutput.contains("ERROR: broken"));
}

TEST_F(LogTest, ReopeningTheOpenPathKeepsItsLines)
{
    TKycLog log;
    log.open(path("a.log"));
    log.debug("first");
    log.open(path("a.log"));
    log.debug("second");
    EXPECT_EQ(contents(path("a.log")).count('\n'), 2);
    EXPECT_TRUE(debugOutput.contains("@@@@@@@@ opening log" + path("a.log")));

    log.open(path("b.log"));  // another path truncates, the log not being in append mode
    log.debug("third");
    log.close();
    log.open(path("b.log"));
    EXPECT_EQ(contents(path("b.log")), "");
}

TEST_F(LogTest, AppendModeKeepsEarlierRuns)
{
    {
        TKycLog log(path("a.log"), true);
        log.debug("one");
    }
    TKycLog log(path("a.log"), true);
    log.debug("two");
    EXPECT_EQ(contents(path("a.log")).count('\n'), 2);
}

TEST_F(LogTest, EmptyPathClosesTheLog)
{
    TKycLog log(path("a.log"));
    log.open(QString());
    EXPECT_FALSE(log.isOpen());
    log.debug("dropped");
    EXPECT_EQ(contents(path("a.log")), "");
}

TEST_F(LogTest, GlobalLogStartsClosedAndStillReportsErrors)
{
    kycLog("nowhere");
    kycLogError("seen");
    EXPECT_FALSE(kycLogInstance().isOpen());
    EXPECT_EQ(debugOutput, QStringList({"ERROR: seen"}));
    kycLogInstance().open(path("global.log"));
    kycLog("kept");
    EXPECT_TRUE(contents(path("global.log")).endsWith(" : kept\n"));
}

TEST_F(LogTest, UnopenableFileIsDroppedSilently)
{
    TKycLog log(path("missing/folder/a.log"));
    EXPECT_FALSE(log.isOpen());
    log.debug("lost");
}
