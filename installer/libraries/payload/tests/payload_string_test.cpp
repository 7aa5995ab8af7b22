#include <gtest/gtest.h>

#include <string>

#include "installer/libraries/payload/payload_paths.h"
#include "installer/libraries/payload/payload_string.h"
#include "installer/libraries/payload/safe_names.h"

using namespace payload;

namespace {

// Runs one splitting operation on text; answers "part|rest" ("<none>" for no part).
template <typename Split>
std::string split(const char* text, Split op, const char* chars)
{
    PayloadString* s = pstrNewUtf8(text);
    PayloadString* part = op(s, chars);
    std::string out = std::string(part ? pstrText(part) : "<none>") + "|" + pstrText(s);
    pstrFree(part);
    pstrFree(s);
    return out;
}

TEST(PayloadString, SplittingFamily)
{
    EXPECT_EQ(split("a\\b\\\\c", pstrSplitAtLast, "\\"), "c|a\\b");
    EXPECT_EQ(split("abc", pstrSplitAtLast, "\\"), "abc|abc");
    EXPECT_EQ(split("a", pstrSplitAtLast, "\\"), "<none>|a");
    EXPECT_EQ(split("a::b::c", pstrTailAfterLast, "::"), "c|a::b");
    EXPECT_EQ(split("abc", pstrTailAfterLast, "::"), "abc|");
    EXPECT_EQ(split("a;;b;c", pstrTakeFirstToken, ";"), "a|b;c");
    EXPECT_EQ(split("abc", pstrTakeFirstToken, ";"), "abc|");
    EXPECT_EQ(split("x;y;z", pstrSplitAtFirst, ";"), "x|y;z");
    EXPECT_EQ(split(";y", pstrSplitAtFirst, ";"), "|y");
}

std::string joined(const char* head, const char* part, bool prepend = false)
{
    PayloadString* s = pstrNewUtf8(head);
    PayloadString* p = pstrNewUtf8(part);
    if (prepend)
        pathPrepend(s, p);
    else
        pathJoin(s, p);
    std::string out = pstrText(s);
    pstrFree(p);
    pstrFree(s);
    return out;
}

TEST(PayloadPaths, JoinPutsExactlyOneSeparatorBetween)
{
    EXPECT_EQ(joined("C:\\temp", "dir"), "C:\\temp\\dir");
    EXPECT_EQ(joined("C:\\temp\\", "\\dir"), "C:\\temp\\dir");
    EXPECT_EQ(joined("C:\\temp\\", "dir"), "C:\\temp\\dir");
    EXPECT_EQ(joined("C:/temp", "/dir"), "C:\\temp\\dir");
    EXPECT_EQ(joined("C:\\temp", ""), "C:\\temp");
    EXPECT_EQ(joined("", "dir"), "dir");
    EXPECT_EQ(joined("dir", "C:\\temp", true), "C:\\temp\\dir");
}

TEST(PayloadPaths, NamesAndTheFileSystemForm)
{
    PayloadString* path = pstrNewUtf8("/tmp/a\\b.tar.gz");
    PayloadString* name = pathFileName(path);
    PayloadString* folder = pathDirectoryPart(path);
    EXPECT_STREQ(pstrText(name), "b.tar.gz");
    EXPECT_STREQ(pstrText(folder), "\\tmp\\a");
    EXPECT_EQ(posixPath(folder), "/tmp/a");
    PayloadString* extension = pathTakeExtension(name);
    EXPECT_STREQ(pstrText(extension), "gz");
    EXPECT_STREQ(pstrText(name), "b.tar");
    for (PayloadString* s : {path, name, folder, extension})
        pstrFree(s);
}

TEST(SafeNames, OnlyRelativePathsThatStayBelowPass)
{
    for (const char* ok : {"", "App", "a/b\\c", "..x", "a..", "./a"})
        EXPECT_TRUE(staysBelow(ok)) << ok;
    for (const char* bad : {"/etc", "\\etc", "C:\\x", "c:", "..", "a/../b", "a\\..\\b", "a\\..", "../x"})
        EXPECT_FALSE(staysBelow(bad)) << bad;
    EXPECT_TRUE(isPlainFileName("a.txt"));
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

}  // namespace
