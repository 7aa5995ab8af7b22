/*
 * Checks copying, moving and deleting through the kyOS free functions on real files in a scratch
 * folder. Each result is judged by the code of the returned error, 0 for success, and mostly also
 * by what is on disk afterwards. The steps of a test build on one another, since a file made by
 * one call is the source or target of a later one, so their order matters.
 */
#include "foundation/files/file_operations.h"

#include "file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <string>

TEST(FileOperations, CopyHonoursOverwriteAndReportsCodes)
{
    ScratchDir dir;
    writeText(dir / "a", "new");
    writeText(dir / "b", "old");
    ::chmod((dir / "a").c_str(), 0640);
    const std::string a = dir / "a", b = dir / "b", c = dir / "c";

    kyUtil::Error exists = kyOS::copyFile(a.c_str(), b.c_str(), false);
    EXPECT_EQ(exists.code(), 3);
    // rfind with position 0 can match only at the very start, so this is a prefix test and leaves
    // the reason after the colon open.
    EXPECT_EQ(std::string(exists.messageAsChar()).rfind("Error copying " + a + " to " + b + ": ", 0), 0u)
        << exists.messageAsChar();
    EXPECT_EQ(readText(b), "old");

    EXPECT_EQ(kyOS::copyFile(a.c_str(), b.c_str(), true).code(), 0);
    EXPECT_EQ(readText(b), "new");
    EXPECT_EQ(kyOS::copyFile(a.c_str(), c.c_str(), false).code(), 0);
    struct stat st;
    ASSERT_EQ(::stat(c.c_str(), &st), 0);
    // The mask drops the file type bits. c did not exist before the copy, so 0640 can only have
    // been taken over from a.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    EXPECT_EQ(kyOS::copyFile((dir / "missing").c_str(), c.c_str(), true).code(), 2);
    EXPECT_EQ(commandOutput("ls " + shellQuoted(dir.path())), "a\nb\nc\n");  // no scratch left over
}

TEST(FileOperations, DeleteAndMove)
{
    ScratchDir dir;
    ::mkdir((dir / "sub").c_str(), 0777);
    writeText(dir / "a", "A");
    EXPECT_EQ(kyOS::moveFile((dir / "a").c_str(), (dir / "b").c_str()).code(), 0);
    EXPECT_EQ(readText(dir / "b"), "A");
    EXPECT_FALSE(pathPresent(dir / "a"));
    // Between directories: copy and delete.
    EXPECT_EQ(kyOS::moveFile((dir / "b").c_str(), (dir / "sub/c").c_str()).code(), 0);
    EXPECT_EQ(readText(dir / "sub/c"), "A");
    EXPECT_FALSE(pathPresent(dir / "b"));

    kyUtil::Error missing = kyOS::moveFile((dir / "none").c_str(), (dir / "x").c_str());
    EXPECT_EQ(missing.code(), 6);
    EXPECT_EQ(std::string(missing.messageAsChar()), "File or path specified by " + (dir / "x") + " name not found.");

    EXPECT_EQ(kyOS::deleteFile((dir / "sub/c").c_str()).code(), 0);
    kyUtil::Error gone = kyOS::deleteFile((dir / "sub/c").c_str());
    EXPECT_EQ(gone.code(), 1);
    EXPECT_NE(std::string(gone.messageAsChar()), "");
    writeText(dir / "d", "D");
    EXPECT_EQ(kyOS::copyAndDeleteFile((dir / "d").c_str(), (dir / "e").c_str(), false).code(), 0);
    EXPECT_FALSE(pathPresent(dir / "d"));
    EXPECT_EQ(readText(dir / "e"), "D");
}
