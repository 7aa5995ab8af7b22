#include "foundation/files/safe_save.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/replace.XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        target = folder + "/picture.png";
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    static std::string contents(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int entries() const
    {
        int n = 0;
        DIR* d = ::opendir(folder.c_str());
        while (const dirent* e = ::readdir(d))
            n += e->d_name[0] != '.' || (e->d_name[1] != 0 && e->d_name[1] != '.');
        ::closedir(d);
        return n;
    }

    // Every name in the folder, dot-names included, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        DIR* d = ::opendir(folder.c_str());
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                found.push_back(e->d_name);
        ::closedir(d);
        std::sort(found.begin(), found.end());
        return found;
    }
    // A file changed an hour before or after now.
    void writeAged(const std::string& name, int hours)
    {
        writeFile(folder + "/" + name, "left over");
        const timespec times[2] = {{std::time(nullptr) + hours * 3600, 0}, {std::time(nullptr) + hours * 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
    }
    static void writeFile(const std::string& path, const char* text) { std::ofstream(path) << text; }

    std::string folder, target;
};

bool writeText(const std::string& path, const char* text)
{
    std::ofstream(path) << text;
    return true;
}

TEST_F(SafeSave, ReplacesTheTargetOnlyWhenTheWriterSucceeds)
{
    writeText(target, "old");
    ::chmod(target.c_str(), 0640);
    std::string seen;
    EXPECT_FALSE(kyOS::saveReplacing(target, [&](const std::string& path) {
        seen = path;
        return writeText(path, "half") && false;
    }));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(seen.substr(0, folder.size() + 1), folder + "/") << "written beside the target";
    EXPECT_NE(seen, target);
    EXPECT_EQ(entries(), 1) << "the temporary file is gone";

    EXPECT_TRUE(kyOS::saveReplacing(target, [](const std::string& path) { return writeText(path, "new"); }));
    EXPECT_EQ(contents(target), "new");
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "keeps the old file's permissions";
    EXPECT_EQ(entries(), 1);
}

TEST_F(SafeSave, AThrowingWriterLeavesNoTemporaryFile)
{
    EXPECT_THROW(kyOS::saveReplacing(target, [](const std::string&) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(entries(), 0);
}

TEST_F(SafeSave, FailsInAFolderThatDoesNotExist)
{
    bool called = false;
    EXPECT_FALSE(kyOS::saveReplacing(folder + "/none/x.png", [&](const std::string&) { return called = true; }));
    EXPECT_FALSE(called);
}

TEST_F(SafeSave, ANewFileTakesTheUmasksPermissions)
{
    ::umask(027);
    EXPECT_TRUE(kyOS::saveReplacing(target, [](const std::string& path) { return writeText(path, "new"); }));
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A save killed while it writes leaves its temporary file; the next save of
// the same file removes it.
TEST_F(SafeSave, TheTemporaryOfAKilledSaveGoesAtTheNextSave)
{
    writeText(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        kyOS::saveReplacing(target, [](const std::string& path) {
            writeText(path, "half");
            ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(contents(target), "old");
    ASSERT_EQ(names().size(), 2u) << "the killed save's temporary file";

    EXPECT_TRUE(kyOS::saveReplacing(target, [](const std::string& path) { return writeText(path, "new"); }));
    EXPECT_EQ(names(), std::vector<std::string>{"picture.png"});
    EXPECT_EQ(contents(target), "new");
}

// Only leftovers of saves of this file go: regular files of our naming,
// changed before the save began and not locked by a save that still runs.
TEST_F(SafeSave, OnlyStaleTemporariesOfTheSameFileAreRemoved)
{
    writeAged(".picture.png.qmsave-a1B2c3", -1);
    writeAged("..picture.png.qmsave-a1B2c3.qmsave-d4E5f6", -1);  // the bridge's, inside ours
    const std::vector<std::string> kept = {
        ".other.png.qmsave-a1B2c3",    // another file's
        ".picture.png.qmsave-a1B2c",   // not our naming
        ".picture.png.qmsave-locked",  // a save that still runs
        ".picture.png.qmsave-newer1",  // changed after the save began
        "picture.png.a1B2c3",          // not our naming
        "picture.png.qmsave-a1B2c3",   // not a dot-name
    };
    for (const std::string& name : kept)
        writeAged(name, name == ".picture.png.qmsave-newer1" ? 1 : -1);
    ASSERT_EQ(::symlink("picture.png", (folder + "/.picture.png.qmsave-linked").c_str()), 0);
    ASSERT_EQ(::mkdir((folder + "/.picture.png.qmsave-folder").c_str(), 0700), 0);
    const int held = ::open((folder + "/.picture.png.qmsave-locked").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_TRUE(kyOS::saveReplacing(target, [](const std::string& path) { return writeText(path, "new"); }));
    ::close(held);
    std::vector<std::string> expected = kept;
    expected.push_back(".picture.png.qmsave-linked");
    expected.push_back(".picture.png.qmsave-folder");
    expected.push_back("picture.png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

}  // namespace
