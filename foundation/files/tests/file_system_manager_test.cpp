/*
 * Checks the natural ordering of names and the file system manager built around it: sorting,
 * numbered names, folder listing, the read-only test and the user folders. Ordering and unchecked
 * numbering work on text alone, while the other tests create real entries in a scratch folder and
 * compare the answers with them. Texts go in and come out as UTF-8 through two small converters,
 * so the expected values can be plain literals.
 */
#include "foundation/files/file_system_manager.h"
#include "foundation/files/natural_order.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using kyString::IString;

IString u8(const char* text) { return IString(text, kyString::UTF8Encoding); }
std::string utf8(const IString& text) { return text.asUTF8(); }

class ScratchFolder {
public:
    ScratchFolder()
    {
        // A TMPDIR that is set but empty counts as unset, and /tmp is used.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fsm.XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the name of the new folder
        // once the call has succeeded.
        path = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~ScratchFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string touch(const std::string& name) const
    {
        const std::string full = path + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before its path is returned.
        std::ofstream(full) << "x";
        return full;
    }
    std::string path;
};

TEST(NaturalOrder, DigitRunsCompareByValueAndSortBeforeOtherCharacters)
{
    // x007 and x7 tie because leading zeros add no value. The run of twenty nines is larger than a
    // 64-bit integer can hold, so a comparison by conversion to such a number would fail this
    // case.
    struct Case {
        const char* x;
        const char* y;
        int sign;
    } const cases[] = {
        {"img2.png", "img10.png", -1},
        {"Layer 2", "layer 10", -1},
        {"a1b", "ab", -1},
        {"ab", "a1b", 1},
        {"abc", "ABC", 0},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"x007", "x7", 0},
        {"x99999999999999999999", "x1", 1},
    };
    for (const Case& c : cases) {
        const int r = compareNaturally(u8(c.x), u8(c.y));
        // Only the sign of the result is promised. The expression reduces it to -1, 0 or 1, so a
        // result of 12 would count as 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.x << " vs " << c.y;
    }
}

TEST(FileSystemManager, SortsNamesNaturallyThenFoldersWithoutCase)
{
    kyFileList list = {kyOS::Filename("/b/img10.PNG"), kyOS::Filename("/a/IMG10.png"), kyOS::Filename("/c/img2.png"),
                       kyOS::Filename("/A/ab"), kyOS::Filename("/A/a1b")};
    kyWinFileSystemManager::sortFileList(list);
    std::vector<std::string> paths;
    for (const auto& f : list)
        paths.push_back(utf8(f.path()));
    // The two img10 names tie once case is ignored, so their folders decide and /a comes before
    // /b. Folders matter only after a tie: /c/img2.png precedes /a/IMG10.png because 2 is less
    // than 10.
    EXPECT_EQ(paths, (std::vector<std::string>{"/A/a1b", "/A/ab", "/c/img2.png", "/a/IMG10.png", "/b/img10.PNG"}));
    EXPECT_EQ(kyWinFileSystemManager::compareFileNames(kyOS::Filename("/x/IMG10.png"), kyOS::Filename("/X/img10.PNG")),
              0);
}

TEST(FileSystemManager, NumberedFileNamesWithoutCheck)
{
    kyWinFileSystemManager manager;
    // The number at the end of the base name goes up by one and keeps its zeros, 007 to 008, but
    // grows when it must, 99 to 100. Without a number a 1 is added. A given extension replaces the
    // one in the name, and percent signs are plain text, never a format.
    struct Case {
        const char* base;
        const char* extension;
        const char* expected;
    } const cases[] = {
        {"shot_99", "", "shot_100"},
        {"draft%copy12", "", "draft%copy13"},
        {"Painting", "", "Painting1"},
        {"Sketch007.tif", "", "Sketch008.tif"},
        {"Sketch007.tif", "png", "Sketch008.png"},
        {"%d%s%n", "", "%d%s%n1"},
        {"a%b", "tif", "a%b1.tif"},
        {"Layer9", "", "Layer10"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(manager.uniqueNumberedFileName(u8("/nowhere"), u8(c.base), u8(c.extension), false)), c.expected)
            << c.base;
}

TEST(FileSystemManager, NumberedFileNameSkipsExistingFilesWhateverTheirCase)
{
    ScratchFolder folder;
    folder.touch("Sketch008.tif");
    folder.touch("sketch009.TIF");
    kyWinFileSystemManager manager;
    // 008 is taken, and 009 is taken by a name that differs only in case, so 010 is the first free
    // number. Without the check below, the first candidate is returned although it exists.
    EXPECT_EQ(utf8(manager.uniqueNumberedFileName(u8(folder.path.c_str()), u8("Sketch007.tif"), IString(), true)),
              "Sketch010.tif");
    EXPECT_EQ(utf8(manager.uniqueNumberedFileName(u8(folder.path.c_str()), u8("Sketch007.tif"), IString(), false)),
              "Sketch008.tif");
}

TEST(FileSystemManager, ListsFilesButNotFoldersOrDotFiles)
{
    ScratchFolder folder;
    const std::string a = folder.touch("a.png");
    const std::string b = folder.touch("b c.tif");
    folder.touch(".hidden.png");
    ::mkdir((folder.path + "/sub").c_str(), 0700);
    kyWinFileSystemManager manager;
    // The stale entry shows that a listing replaces the contents of the array instead of adding to
    // them.
    kyFileList list = {kyOS::Filename("/stale")};
    ASSERT_TRUE(manager.listFolder(kyOS::Filename(folder.path.c_str()), list));
    std::vector<std::string> paths;
    for (const auto& f : list)
        paths.push_back(utf8(f.path()));
    // Directory order is up to the file system, so the paths are sorted before comparing.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{a, b}));

    // The array still holds the two paths from above, so finding it empty afterwards shows that a
    // failed listing clears it too.
    EXPECT_FALSE(manager.listFolder(kyOS::Filename((folder.path + "/missing").c_str()), list));
    EXPECT_TRUE(list.empty());
}

TEST(FileSystemManager, ReadOnlyMeansAnExistingFileWithoutWritePermission)
{
    ScratchFolder folder;
    const std::string file = folder.touch("f.png");
    kyWinFileSystemManager manager;
    EXPECT_FALSE(manager.isReadOnly(kyOS::Filename(file.c_str())));
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(manager.isReadOnly(kyOS::Filename(file.c_str())));
    EXPECT_FALSE(manager.isReadOnly(kyOS::Filename((folder.path + "/missing.png").c_str())));
}

TEST(FileSystemManager, UserFoldersComeFromTheXdgUserFolders)
{
    ScratchFolder home;
    ::setenv("HOME", home.path.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path + "/config").c_str(), 1);
    ::mkdir((home.path + "/config").c_str(), 0700);
    // The text $HOME is written literally, so the manager has to expand it to give the paths
    // expected below.
    std::ofstream(home.path + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                                                           "XDG_PICTURES_DIR=\"$HOME/Pics\"\n";
    kyWinFileSystemManager manager;
    EXPECT_EQ(utf8(manager.documentsFolder()), home.path + "/Docs");
    EXPECT_EQ(utf8(manager.picturesFolder()), home.path + "/Pics");
    struct stat info;
    EXPECT_EQ(::stat((home.path + "/Pics").c_str(), &info), 0) << "made when missing";
    const char* tmp = std::getenv("TMPDIR");
    EXPECT_EQ(utf8(manager.tempFolder()), tmp && *tmp ? tmp : "/tmp");
    EXPECT_FALSE(manager.testPath(kyOS::Filename("/")));
}

}  // namespace
