/*
 * The tests redirect the configuration folder to a scratch one, then check getSpecialFolderPath by
 * its result, the path it writes and what stat finds on disk.
 */
#include "foundation/files/user_folders.h"

#include "foundation/strings/istring.h"
#include "preferences_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <string>

namespace {

std::string text(const char16_t* path) { return kyString::IString(path).asUTF8(); }

TEST(SpecialFolders, ApplicationDataIsTheConfigurationFolder)
{
    ScratchConfigFolder folder;
    char16_t path[kSpecialFolderPathCapacity];
    // Neither level of the sub folder exists yet, so create has to make both.
    ASSERT_TRUE(getSpecialFolderPath(CSIDL_APPDATA, u"Quillmarch/6.0", path, true));
    EXPECT_EQ(text(path), folder.path() + "/Quillmarch/6.0");
    struct stat first;
    ASSERT_EQ(::stat(text(path).c_str(), &first), 0);
    EXPECT_TRUE(S_ISDIR(first.st_mode));

    // Again on the existing folder: true, nothing made.
    const std::string marker = text(path) + "/keep";
    // A folder inside shows whether the second call kept the existing one: had it been emptied or
    // remade, the marker would be gone.
    ASSERT_EQ(::mkdir(marker.c_str(), 0700), 0);
    ASSERT_TRUE(getSpecialFolderPath(CSIDL_APPDATA, u"Quillmarch/6.0", path, true));
    struct stat again;
    EXPECT_EQ(::stat(marker.c_str(), &again), 0);

    // Without create a missing sub folder is only named.
    ASSERT_TRUE(getSpecialFolderPath(CSIDL_APPDATA, u"Other", path, false));
    EXPECT_NE(::stat(text(path).c_str(), &again), 0);
}

TEST(SpecialFolders, RefusedCases)
{
    ScratchConfigFolder folder;
    char16_t path[kSpecialFolderPathCapacity];
    // No sub folder and no create in these two calls, so the id alone decides.
    EXPECT_FALSE(getSpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, path, false));
    EXPECT_FALSE(getSpecialFolderPath(0x7777, nullptr, path, false));
    const std::u16string tooLong(300, u'a');
    EXPECT_FALSE(getSpecialFolderPath(CSIDL_APPDATA, tooLong.c_str(), path, true));
}

}  // namespace
