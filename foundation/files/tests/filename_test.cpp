/*
 * Checks how Filename turns text into a normalised path and splits it into root, directory, name,
 * base and extension, along with the free functions that join and examine paths. Most tests are
 * tables of inputs and expected texts, so a new rule is added as another row. Drive letters and
 * server shares are expected to work as they do in Windows paths, whatever system runs the tests.
 * Only the last test touches the disk.
 */
#include "foundation/files/filename.h"
#include "foundation/files/temp_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

using kyOS::Filename;
using kyString::IString;

namespace {

std::string utf8(const IString& s) { return s.asUTF8(); }

}  // namespace

TEST(Filename, NormalisesSeparatorsTrailingSeparatorsAndParentSegments)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A trailing separator is dropped unless it belongs to a root such as C:/. A parent segment
    // cancels the one before it, so a/b/../c becomes a/c, but it stays when only parent segments
    // precede it or when it is the last part: a/b/.. is kept. A single dot is not removed by
    // itself, yet it can be cancelled, which turns ./../x into ../x.
    const Case cases[] = {
        {"C:/", "C:/"},
        {"C:/a/", "C:/a"},
        {"C://a//b", "C:/a/b"},
        {"//server/", "//server/"},
        {"//server/share/", "//server/share"},
        {"///server", "//server"},
        {"//", "/"},
        {"/", "/"},
        {"a/b/../c", "a/c"},
        {"a/../b", "b"},
        {"./../x", "../x"},
        {"../a/../b", "../b"},
        {"../../a/../b", "../../a/../b"},
        {"a/b/..", "a/b/.."},
        {"a/b/../", "a/b/.."},
        {"a/./b", "a/./b"},
        // A backslash is a separator.
        {"a\\b\\..\\c", "a/c"},
        {"C:\\dir\\\\x\\", "C:/dir/x"},
        {"\\\\server\\share\\f", "//server/share/f"},
        // The parent of a root stays the root.
        {"/../x", "/x"},
        {"/a/../../x", "/x"},
        {"C:/../x", "C:/x"},
        {"//server/share/../x", "//server/share/x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(Filename(c.in).path()), c.out) << "input " << c.in;
}

TEST(Filename, ParsesRootDirectoryNameBaseAndExtension)
{
    struct Case {
        const char* path;
        const char* root;
        const char* directory;
        const char* fileName;
        const char* baseName;
        const char* extension;
    };
    // The extension starts after the last dot: x.tar.gz splits into x.tar and gz, and .profile has
    // an empty base. The root of a server path covers the server and the share, so a path with
    // nothing beyond them has no file name. C:x has the directory C: without a separator, unlike
    // C:/a with C:/.
    const Case cases[] = {
        {"dir/archive.", "", "dir", "archive.", "archive", ""},
        {".profile", "", "", ".profile", "", "profile"},
        {"a/x.tar.gz", "", "a", "x.tar.gz", "x.tar", "gz"},
        {"..", "", "", "..", ".", ""},
        {".", "", "", ".", "", ""},
        {"C:x", "C:", "C:", "x", "x", ""},
        {"C:/a", "C:", "C:/", "a", "a", ""},
        {"C:\\dir\\f.txt", "C:", "C:/dir", "f.txt", "f", "txt"},
        {"/", "", "/", "", "", ""},
        {"/usr/bin/env", "", "/usr/bin", "env", "env", ""},
        {"//server/share/dir/x.tar.gz", "//server/share", "//server/share/dir", "x.tar.gz", "x.tar", "gz"},
        {"\\\\server\\share\\x", "//server/share", "//server/share", "x", "x", ""},
        {"//server/share", "//server/share", "//server/share", "", "", ""},
        {"//server", "//server", "//server", "", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        Filename f(c.path);
        EXPECT_EQ(utf8(f.root()), c.root) << c.path;
        EXPECT_EQ(utf8(f.directory()), c.directory) << c.path;
        EXPECT_EQ(utf8(f.fileName()), c.fileName) << c.path;
        EXPECT_EQ(utf8(f.baseName()), c.baseName) << c.path;
        EXPECT_EQ(utf8(f.extension()), c.extension) << c.path;
        // The same parts are also available by index, where 1 is the directory and 4 the
        // extension.
        auto parts = f.components();
        ASSERT_EQ(parts.size(), 5);
        EXPECT_EQ(utf8(parts[1]), c.directory) << c.path;
        EXPECT_EQ(utf8(parts[4]), c.extension) << c.path;
    }
}

TEST(Filename, PartsFollowTheCurrentPath)
{
    // The extension is read before the path changes, so a part remembered from the old path would
    // show up as a wrong answer below.
    Filename f("a/b.txt");
    EXPECT_EQ(utf8(f.extension()), "txt");
    f.setPath(u"c/d.png");
    EXPECT_EQ(utf8(f.extension()), "png");
    EXPECT_EQ(utf8(f.directory()), "c");
    f = Filename("e/f.jpg");
    EXPECT_EQ(utf8(f.baseName()), "f");
}

TEST(Filename, JoinsTwoPieces)
{
    struct Case {
        const char16_t* directory;
        const char16_t* name;
        const char* out;
    };
    // No separator is put after a bare drive, because C:x and C:/x are different paths. An empty
    // piece adds none either, and the joined text is normalised, so /a/b with ../c gives /a/c.
    const Case cases[] = {
        {u"C:", u"x", "C:x"},
        {u"", u"", ""},
        {u"", u"x", "x"},
        {u"dir", u"", "dir"},
        {u"dir", u"x", "dir/x"},
        {u"dir/", u"x", "dir/x"},
        {u"/a/b", u"../c", "/a/c"},
        // Pieces are not converted: a backslash inside a piece stays.
        {u"a\\b", u"c", "a\\b/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(Filename(IString(c.directory), IString(c.name)).path()), c.out) << c.out;
    EXPECT_EQ(utf8(kyOS::joinPath(u"a", u"b", u"c")), "a/b/c");
    EXPECT_EQ(utf8(kyOS::joinPath(u"a", u"b", u"c", u"d")), "a/b/c/d");
    // The separator after y is not doubled, and the parent segment cancels y: /x/y/../z becomes
    // /x/z.
    EXPECT_EQ(utf8(kyOS::joinPath(u"/x", u"y/", u"..", u"z")), "/x/z");
}

TEST(Filename, AbsoluteNames)
{
    struct Case {
        const char* path;
        bool absolute;
    };
    // A drive makes a name absolute only when a separator follows it. C:x depends on the current
    // directory of that drive.
    const Case cases[] = {
        {"C:", false},  {"C:x", false},           {"C:/", true},  {"C:\\x", true}, {"/", true},
        {"/usr", true}, {"//server/share", true}, {"a/b", false}, {"", false},     {"./a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filename(c.path).isAbsolute(), c.absolute) << c.path;
}

TEST(Filename, CopyTakesTheDefaultSeparatorAssignmentKeepsIt)
{
    // With the backslash given as separator the text is kept as it is, instead of being converted
    // to slashes.
    Filename backslashed(IString(u"a\\b"), u'\\');
    EXPECT_EQ(utf8(backslashed.path()), "a\\b");
    EXPECT_EQ(backslashed.separator(), u'\\');
    Filename copy(backslashed);
    EXPECT_EQ(copy.separator(), u'/');
    // The text is copied unchanged although the separator is not, so the backslash in the copy no
    // longer matches its separator.
    EXPECT_EQ(utf8(copy.path()), "a\\b");
    Filename assigned;
    assigned = backslashed;
    EXPECT_EQ(assigned.separator(), u'\\');
    // Assignment has brought the backslash along as separator, so the name is split there and b
    // remains.
    EXPECT_EQ(utf8(assigned.fileName()), "b");
}

TEST(Filename, DeviceNames)
{
    struct Case {
        const char* name;
        bool device;
    };
    // The comparison ignores case, folder and extension, so dir/aux.txt is a device. The rest must
    // match as a whole, which excludes CONS and COMA, and the number 0 does not count for com and
    // lpt.
    const Case cases[] = {
        {"com0", false}, {"lpt0", false},       {"com1", true}, {"Lpt9", true},  {"nul", true},
        {"CONS", false}, {"dir/aux.txt", true}, {"PRN", true},  {"COMA", false}, {"x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kyOS::isDeviceName(Filename(c.name)), c.device) << c.name;
}

TEST(Filename, NarrowHelpersRespectTheBufferSize)
{
    char out[8];
    EXPECT_TRUE(kyOS::extensionOfPath("d/x.tar.gz", out, sizeof out));
    EXPECT_STREQ(out, "gz");
    EXPECT_TRUE(kyOS::directoryOfPath("d/x.tar.gz", out, sizeof out));
    EXPECT_STREQ(out, "d");
    EXPECT_TRUE(kyOS::baseNameOfPath("d/x.tar.gz", out, sizeof out));
    EXPECT_STREQ(out, "x.tar");
    EXPECT_TRUE(kyOS::rootOfPath("C:/x", out, sizeof out));
    EXPECT_STREQ(out, "C:");
    // "x.tar.gz" and its terminator need 9 bytes.
    EXPECT_FALSE(kyOS::fileNameOfPath("d/x.tar.gz", out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(kyOS::joinPathInto("ab", "cd", out, sizeof out));
    EXPECT_STREQ(out, "ab/cd");
    // abc/defg has eight characters and needs a ninth byte for the terminator, one more than out
    // offers.
    EXPECT_FALSE(kyOS::joinPathInto("abc", "defg", out, sizeof out));
    // Non-ASCII text passes through as UTF-8.
    char wide[32];
    EXPECT_TRUE(kyOS::fileNameOfPath("d/\xc3\xa9t\xc3\xa9.png", wide, sizeof wide));
    EXPECT_STREQ(wide, "\xc3\xa9t\xc3\xa9.png");
}

TEST(Filename, CurrentDirectoryAndMakeDirectory)
{
    std::string scratch = std::string(kyOS::tempDirectory().path().asUTF8()) + "/fn-XXXXXX";
    ASSERT_NE(::mkdtemp(&scratch[0]), nullptr);
    Filename dir(IString(scratch.c_str(), kyString::UTF8Encoding), IString(u"made"));
    ASSERT_TRUE(dir.makeDirectory());
    // The folder exists by now, and a second attempt reports failure instead of accepting it.
    EXPECT_FALSE(dir.makeDirectory());
    ASSERT_TRUE(dir.setAsCurrentDirectory());
    Filename cwd;
    ASSERT_TRUE(cwd.setToCurrentDirectory());
    // The current directory is reported with symbolic links resolved, while the temporary folder
    // may be reached through one, so the expected path is resolved as well.
    char* real = ::realpath(dir.path().asUTF8(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(utf8(cwd.path()), real);
    // realpath allocated this buffer because it was called with a null one, and the caller must
    // free it.
    std::free(real);
    EXPECT_FALSE(Filename("/no/such/dir/here").setAsCurrentDirectory());
    EXPECT_TRUE(kyOS::makeDirectoryAt((utf8(dir.path()) + "/sub").c_str()));
    // Only the last folder of a path is made: the parent named no does not exist, so the call
    // fails.
    EXPECT_FALSE(kyOS::makeDirectoryAt((utf8(dir.path()) + "/no/sub").c_str()));
}
