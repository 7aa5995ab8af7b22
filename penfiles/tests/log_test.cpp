/*
 * Drives the log through its public functions and checks both the file and the lines passed to the
 * debug sink. The file and the threshold are shared by the whole process, and no test here resets
 * them. Several tests expect the file to hold only their own lines, so these need a process each.
 */
#include "penfiles/epos_log.h"

#include "penfiles_test_support.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <regex>
#include <thread>

using namespace penfiles_test;

TEST(EposLog, LevelNames)
{
    EXPECT_EQ(Epos::logLevelName(0), "SEVERE");
    EXPECT_EQ(Epos::logLevelName(5), "FINEST");
    EXPECT_EQ(Epos::logLevelName(6), "");
    EXPECT_EQ(Epos::logLevelName(-1), "");
    EXPECT_EQ(Epos::logLevelFromName("FINEST"), 5);
    EXPECT_EQ(Epos::logLevelFromName("warning"), 2);
}

TEST(EposLog, DefaultThresholdWritesWarningsButNotInfo)
{
    LogCapture capture;
    EXPECT_EQ(Epos::logThreshold(), 1);
    // Lower numbers are more severe: SEVERE is 0 and FINEST is 5. A threshold of 1 lets WARNING
    // through and holds INFO back.
    Epos::Log("Cls", "method", "quiet", Epos::INFO);
    EXPECT_TRUE(capture.lines().empty());
    // A message that is held back does not even create the file.
    EXPECT_EQ(::access(Epos::logFilePath().c_str(), F_OK), -1);

    Epos::Log("WpiParser", "parse", "loud one", Epos::WARNING);
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    // regex_match must cover the whole line, so the pattern includes the final newline. A tab
    // separates the message from its caller.
    std::regex pattern(R"(\[\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d\] \[\d+\] WARNING loud one\tWpiParser::parse\(\)\n)");
    EXPECT_TRUE(std::regex_match(line, pattern)) << line;
    EXPECT_EQ(readFile(Epos::logFilePath()), line);

    Epos::setLogThreshold(Epos::FINEST);
    Epos::Log("Cls", "method", "now heard", Epos::INFO);
    EXPECT_TRUE(capture.contains("INFO now heard", "Cls::method"));
}

TEST(EposLog, LivesInTheApplicationFolder)
{
    // XDG_CONFIG_HOME must be set here, since a std::string cannot be built from null; the
    // environment in the test support sets it.
    EXPECT_EQ(Epos::logFilePath(), std::string(getenv("XDG_CONFIG_HOME")) + "/Quillmarch/6.0/epos.log");
}

TEST(EposLog, RestartsAfterReachingTheSizeLimit)
{
    LogCapture capture;
    Epos::Log("C", "m", "first", Epos::SEVERE);
    const std::string path = Epos::logFilePath();
    // The calculation below takes this as the length of one line, so the file must not hold
    // earlier lines.
    std::string first = readFile(path);
    // Fill the file so that the next line ends exactly at the limit.
    ASSERT_EQ(::truncate(path.c_str(), 10485760 - static_cast<off_t>(first.size())), 0);
    // The same text and level as before give a line of the same length, which brings the file to
    // exactly 10485760 bytes (10 * 1024 * 1024).
    Epos::Log("C", "m", "first", Epos::SEVERE);
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 10485760);
    Epos::Log("C", "m", "fresh", Epos::SEVERE);
    std::string after = readFile(path);
    // The new line must be the last and only one: the earlier line and the zero bytes added by
    // truncate are gone.
    EXPECT_EQ(after.find("fresh"), after.size() - std::string("fresh\tC::m()\n").size());
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 1);
}

TEST(EposLog, BelowTheLimitItAppends)
{
    LogCapture capture;
    Epos::Log("C", "m", "one", Epos::SEVERE);
    const std::string path = Epos::logFilePath();
    // "two" makes a line as long as "one": the file ends one byte short.
    const off_t lineLength = static_cast<off_t>(capture.lines()[0].size());
    // The next line brings the file to 10485759 bytes, one below the limit, so "three" is still
    // appended and both messages remain.
    ASSERT_EQ(::truncate(path.c_str(), 10485759 - lineLength), 0);
    Epos::Log("C", "m", "two", Epos::SEVERE);
    Epos::Log("C", "m", "three", Epos::SEVERE);
    std::string text = readFile(Epos::logFilePath());
    EXPECT_NE(text.find("two"), std::string::npos);
    EXPECT_NE(text.find("three"), std::string::npos);
}

TEST(EposLog, NeverFollowsALink)
{
    ScratchDir elsewhere;
    const std::string victim = elsewhere / "victim";
    writeFile(victim, "keep");
    const std::string path = Epos::logFilePath();
    // This first message creates the folder and the file. The file must then be removed, because
    // symlink fails on a name that exists.
    Epos::Log("C", "m", "makes the folder", Epos::SEVERE);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    Epos::Log("C", "m", "must not land", Epos::SEVERE);
    EXPECT_EQ(readFile(victim), "keep");
}

TEST(EposLog, EightThreadsLoseNoLine)
{
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            // Each number is unique: thread 3 writes 3000 to 3199. Eight threads with 200 lines
            // each give the 1600 expected below.
            for (int i = 0; i < 200; ++i)
                Epos::Log("T", "run", ("line " + std::to_string(t * 1000 + i)).c_str(), Epos::WARNING);
        });
    for (std::thread& thread : threads)
        thread.join();
    std::string text = readFile(Epos::logFilePath());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1600);
    for (int t = 0; t < 8; ++t)
        EXPECT_NE(text.find("line " + std::to_string(t * 1000 + 199) + "\t"), std::string::npos);
    EXPECT_EQ(capture.lines().size(), 1600u);
}
