/*
 * Checks saveReplacing in a real folder with a writer that fails, one that succeeds, one that
 * throws, and a folder that does not exist. The fixture makes a new folder for each test and
 * removes it afterwards, so the count of entries shows whether a temporary file was left behind.
 */
#include "fileformats/document/replace_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/replace.XXXXXX";
        // mkdtemp overwrites the six X in place, so the pattern must be a writable string; folder
        // is set only once that has worked.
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
        // Skips . and .. but counts a hidden name such as .x, so a temporary file named that way
        // is noticed too.
        while (const dirent* e = ::readdir(d))
            n += e->d_name[0] != '.' || (e->d_name[1] != 0 && e->d_name[1] != '.');
        ::closedir(d);
        return n;
    }

    std::string folder, target;
};

bool writeText(const std::string& path, const char* text)
{
    std::ofstream(path) << text;
    return true;
}

TEST_F(ReplaceFile, ReplacesTheTargetOnlyWhenTheWriterSucceeds)
{
    writeText(target, "old");
    ::chmod(target.c_str(), 0640);
    std::string seen;
    EXPECT_FALSE(saveReplacing(target, [&](const std::string& path) {
        seen = path;
        // The file is written, yet the answer is false: the half-written text must not reach the
        // target.
        return writeText(path, "half") && false;
    }));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(seen.substr(0, folder.size() + 1), folder + "/") << "written beside the target";
    EXPECT_NE(seen, target);
    EXPECT_EQ(entries(), 1) << "the temporary file is gone";

    EXPECT_TRUE(saveReplacing(target, [](const std::string& path) { return writeText(path, "new"); }));
    EXPECT_EQ(contents(target), "new");
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "keeps the old file's permissions";
    EXPECT_EQ(entries(), 1);
}

TEST_F(ReplaceFile, AThrowingWriterLeavesNoTemporaryFile)
{
    // The exception must come through to the caller and not turn into false.
    EXPECT_THROW(saveReplacing(target, [](const std::string&) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(entries(), 0);
}

TEST_F(ReplaceFile, FailsInAFolderThatDoesNotExist)
{
    bool called = false;
    // called would turn true if the writer ran.
    EXPECT_FALSE(saveReplacing(folder + "/none/x.png", [&](const std::string&) { return called = true; }));
    EXPECT_FALSE(called);
}

}  // namespace
