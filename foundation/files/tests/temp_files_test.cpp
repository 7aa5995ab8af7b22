#include "foundation/files/temp_files.h"

#include "file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

void setAgeInDays(const std::string& path, int days)
{
    struct timeval times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - days * 24 * 3600;
    times[0].tv_usec = times[1].tv_usec = 0;
    ASSERT_EQ(::lutimes(path.c_str(), times), 0) << path;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(TempFiles, TheDirectoryComesFromTMPDIR)
{
    ScratchDir dir;
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    EXPECT_EQ(std::string(kyOS::tempDirectory().path().asUTF8()), dir.path());
    char* narrow = kyOS::newTempDirectoryChar();
    EXPECT_EQ(std::string(narrow), dir.path());
    std::free(narrow);
    ::unsetenv("TMPDIR");
    EXPECT_STREQ(kyOS::tempDirectory().path().asUTF8(), "/tmp");
    ::setenv("TMPDIR", "", 1);
    EXPECT_STREQ(kyOS::tempDirectory().path().asUTF8(), "/tmp");
}

TEST(TempFiles, NamesAreReservedAndEndWithTheProcessId)
{
    ScratchDir dir;
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    const std::string pid = std::to_string(::getpid());

    kyOS::Filename withExtension = kyOS::makeTempFilename(u8("png"));
    const std::string a = withExtension.path().asUTF8();
    EXPECT_EQ(a.compare(0, dir.path().size() + 6, dir.path() + "/OQTMP"), 0) << a;
    EXPECT_TRUE(endsWith(a, pid + ".png")) << a;
    EXPECT_TRUE(pathPresent(a));  // reserved on disk, not just named

    const std::string b = kyOS::makeTempFilename(u8(""), u"pre").path().asUTF8();
    EXPECT_EQ(b.compare(0, dir.path().size() + 4, dir.path() + "/pre"), 0) << b;
    EXPECT_TRUE(endsWith(b, pid)) << b;
    EXPECT_EQ(std::string(kyOS::Filename(b.c_str()).fileName().asUTF8()).find('.'), std::string::npos);

    ScratchDir recovery;
    const std::string r =
        kyOS::makeRecoveryFilename(kyOS::Filename(recovery.path().c_str()), nullptr, u8("tif")).path().asUTF8();
    EXPECT_EQ(r.compare(0, recovery.path().size() + 8, recovery.path() + "/recover"), 0) << r;
    EXPECT_TRUE(pathPresent(r));

    char* c = kyOS::newTempFilenameChar(u8("x"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(pathPresent(c));
    std::free(c);

    // No name at all when the directory cannot take a file.
    ::setenv("TMPDIR", (dir / "missing").c_str(), 1);
    EXPECT_TRUE(kyOS::makeTempFilename(u8("x")).isEmpty());
    EXPECT_EQ(kyOS::newTempFilenameWChar(u8("x")), nullptr);
}

TEST(TempFiles, ConcurrentCreatorsGetDistinctFiles)
{
    ScratchDir dir;
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    constexpr int Count = 100;
    std::vector<std::string> names(Count);
    std::vector<std::thread> threads;
    for (int i = 0; i < Count; ++i)
        threads.emplace_back([&names, i] { names[i] = kyOS::makeTempFilename(u8("tmp")).path().asUTF8(); });
    for (std::thread& t : threads)
        t.join();
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(Count));
    EXPECT_EQ(distinct.count(""), 0u);
    EXPECT_EQ(commandOutput("find " + shellQuoted(dir.path()) + " -type f | wc -l"), "100\n");
}

TEST(TempFiles, TheCleanerTouchesOnlyStaleMatchingFilesOfTheUserInItsFolder)
{
    ScratchDir dir;
    // Each pattern at its shortest, and one character shorter.
    const std::vector<std::string> stale = {"tovabc.unload", "tovakTempWire.x", "x.ac$", "jamabcout1",
                                            "jamabccmd1.bat"};
    const std::vector<std::string> tooShort = {"tovab.unload", "tovakTempWire.", ".ac$", "jamabout1", "jamabcmd1.bat"};
    const std::vector<std::string> otherNames = {"jamabcout", "xtovabc.unload", "keep.txt", "jamabccmdx.bat"};
    for (const auto* group : {&stale, &tooShort, &otherNames}) {
        for (const std::string& name : *group) {
            writeText(dir / name, "x");
            setAgeInDays(dir / name, 8);
        }
    }
    // Recent files, folders, links and files below the folder stay.
    writeText(dir / "recent.ac$", "x");
    setAgeInDays(dir / "recent.ac$", 6);
    ::mkdir((dir / "folder.ac$").c_str(), 0777);
    setAgeInDays(dir / "folder.ac$", 8);
    ::mkdir((dir / "sub").c_str(), 0777);
    writeText(dir / "sub/inner.ac$", "x");
    setAgeInDays(dir / "sub/inner.ac$", 8);
    writeText(dir / "target", "x");
    ::symlink((dir / "target").c_str(), (dir / "link.ac$").c_str());
    setAgeInDays(dir / "link.ac$", 8);
    bool foreignMade = false;
    if (::geteuid() == 0) {
        writeText(dir / "foreign.ac$", "x");
        foreignMade = ::chown((dir / "foreign.ac$").c_str(), 65534, 65534) == 0;
        setAgeInDays(dir / "foreign.ac$", 8);
    }

    EXPECT_EQ(kyOS::cleanTempDirectory(kyOS::Filename(dir.path().c_str())), 5);
    for (const std::string& name : stale)
        EXPECT_FALSE(pathPresent(dir / name)) << name;
    for (const auto* group : {&tooShort, &otherNames}) {
        for (const std::string& name : *group)
            EXPECT_TRUE(pathPresent(dir / name)) << name;
    }
    for (const char* name : {"recent.ac$", "folder.ac$", "sub/inner.ac$", "link.ac$", "target"})
        EXPECT_TRUE(pathPresent(dir / name)) << name;
    if (foreignMade) {
        EXPECT_TRUE(pathPresent(dir / "foreign.ac$"));
    }

    // A trailing separator on the folder changes nothing.
    writeText(dir / "again.ac$", "x");
    setAgeInDays(dir / "again.ac$", 8);
    EXPECT_EQ(kyOS::cleanTempDirectory(kyOS::Filename(u8(dir.path() + "/"))), 1);
}
