/*
 * Checks where the runtime folder is placed and which folders are refused. The first tests steer
 * runtimeFolder() through environment variables and look at the result on disk; an empty string
 * means refusal. The last feeds isPrivateFolder made-up stat records, which covers owners and file
 * types that an ordinary user couldn't set up.
 */
#include "platform/os/runtime_folder.h"

#include "private_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

namespace {

using w32::runtime::isPrivateFolder;
using w32::runtime::runtimeFolder;

// lstat looks at the path itself, so a link would not pass for its target. A missing path gives 0.
mode_t modeOf(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(RuntimeFolder, IsCreatedPrivateUnderXdgRuntimeDir)
{
    PrivateFolder parent;
    ::unsetenv("QM_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", parent.path().c_str(), 1);
    ::umask(0);
    EXPECT_EQ(runtimeFolder(), parent.path() + "/quillmarch");
    // The umask was cleared above, so 0700 must come from the code that creates the folder and not
    // from the caller's settings.
    EXPECT_EQ(modeOf(parent.path() + "/quillmarch"), 0700u);
}

TEST(RuntimeFolder, FallsBackToTemporaryFolderOfTheUser)
{
    PrivateFolder parent;
    ::unsetenv("QM_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", parent.path().c_str(), 1);
    // The user id in the name keeps users apart when they share one temporary folder.
    EXPECT_EQ(runtimeFolder(), parent.path() + "/quillmarch-" + std::to_string(::getuid()));
}

TEST(RuntimeFolder, RefusesAFolderOthersCanReachOrALink)
{
    PrivateFolder parent;
    std::string open = parent.path() + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // Set with chmod because the umask could take bits away from mkdir's mode. 0733 lets group and
    // others write and enter.
    ASSERT_EQ(::chmod(open.c_str(), 0733), 0);
    ::setenv("QM_RUNTIME_DIR", open.c_str(), 1);
    EXPECT_EQ(runtimeFolder(), "");

    std::string link = parent.path() + "/link";
    std::string target = parent.path() + "/target";
    // The target is private and would pass by itself, so the refusal below is due to the link.
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ::setenv("QM_RUNTIME_DIR", link.c_str(), 1);
    EXPECT_EQ(runtimeFolder(), "");
}

TEST(RuntimeFolder, OnlyAPrivateFolderOfTheUserIsAccepted)
{
    struct Case {
        mode_t mode;
        uid_t owner;
        bool accepted;
    };
    uid_t self = ::getuid();
    // Any permission for group or others rules a folder out, as 0750 and 0702 show. The sticky bit
    // in 01700 grants nobody access and does no harm.
    const Case cases[] = {
        {S_IFDIR | 0700, self, true},  {S_IFDIR | 0700, self + 1, false}, {S_IFDIR | 0750, self, false},
        {S_IFDIR | 0702, self, false}, {S_IFLNK | 0700, self, false},     {S_IFREG | 0700, self, false},
        {S_IFDIR | 01700, self, true},
    };
    for (const Case& c : cases) {
        struct stat info = {};
        info.st_mode = c.mode;
        info.st_uid = c.owner;
        EXPECT_EQ(isPrivateFolder(info, self), c.accepted) << std::oct << c.mode << " uid " << c.owner;
    }
}

}  // namespace
