#include "foundation/files/search_path.h"
#include "foundation/core/program_clock.h"
#include "foundation/files/module_paths.h"

#include "file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <string>

using kyOS::SearchPath;

namespace {

std::string text(const kyString::IString& s) { return s.asUTF8(); }

}  // namespace

TEST(SearchPath, HoldsOnlyExistingDirectories)
{
    ScratchDir dir;
    ::mkdir((dir / "a").c_str(), 0777);
    ::mkdir((dir / "b").c_str(), 0777);
    writeText(dir / "file", "");
    SearchPath list;
    EXPECT_FALSE(list.isLoaded());
    list.setFromText(u8("::" + (dir / "a") + ":" + (dir / "missing") + ":" + (dir / "file") + "::"));
    EXPECT_TRUE(list.isLoaded());
    ASSERT_EQ(list.directories().size(), 1);
    EXPECT_TRUE(list.prepend(u8(dir / "b")));
    EXPECT_FALSE(list.add(u8(dir / "missing")));
    EXPECT_EQ(text(list.joinedText()), (dir / "b") + ":" + (dir / "a"));
    EXPECT_TRUE(list.contains(u8(dir / "a")));
    EXPECT_TRUE(list.remove(u8(dir / "b")));
    EXPECT_FALSE(list.remove(u8(dir / "b")));
    EXPECT_EQ(text(list.joinedText()), dir / "a");
    list.setFromText(u8(dir / "b"), u';');
    EXPECT_EQ(text(list.joinedText()), (dir / "a") + ";" + (dir / "b"));
    list.clear();
    EXPECT_FALSE(list.isLoaded());
    EXPECT_EQ(list.directories().size(), 0);
}

TEST(SearchPath, FindsBareNamesAlongTheListAndOthersDirectly)
{
    ScratchDir dir;
    for (const char* d : {"one", "two", "two/sub", "cwd", "cwd/sub"})
        ::mkdir((dir / d).c_str(), 0777);
    writeText(dir / "two/tool", "");
    writeText(dir / "two/sub/x", "");
    writeText(dir / "cwd/sub/y", "");
    writeText(dir / "cwd/z", "");
    ASSERT_EQ(::chdir((dir / "cwd").c_str()), 0);

    SearchPath list;
    list.setFromText(u8((dir / "one") + ":" + (dir / "two")));
    EXPECT_EQ(text(list.find(u8("tool"))), dir / "two/tool");
    EXPECT_EQ(text(list.findDirectory(u8("tool"))), dir / "two");
    EXPECT_EQ(text(list.find(u8("z"))), "");  // the current folder is not on the list
    EXPECT_EQ(text(list.find(u8(dir / "cwd/z"))), dir / "cwd/z");
    EXPECT_EQ(text(list.find(u8(dir / "two/none"))), "");
    // A relative name with a folder is tested only where it points...
    EXPECT_EQ(text(list.find(u8("sub/y"))), "sub/y");
    EXPECT_EQ(text(list.find(u8("sub/x"))), "");
    // ...unless relative names are to be searched along the list.
    list.setCheckRelativeDirectly(false);
    EXPECT_EQ(text(list.find(u8("sub/x"))), dir / "two/sub/x");
}

TEST(ModulePaths, ProgramAndPluginFolders)
{
    kyOS::ModulePaths& paths = kyOS::ModulePaths::instance();
    char exe[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(text(paths.programFileName()), exe);  // no ending is added
    const std::string program = exe;
    const std::string folder = program.substr(0, program.rfind('/'));
    EXPECT_EQ(text(paths.programDirectory()), folder);
    EXPECT_EQ(text(paths.moduleDirectory()), folder);
    const std::string parent = folder.substr(0, folder.rfind('/'));
    EXPECT_EQ(text(paths.moduleParentDirectory()), parent);
    kyString::IString root;
    EXPECT_TRUE(paths.installRoot(root));
    const std::string above = parent.substr(0, parent.rfind('/'));
    EXPECT_EQ(text(root), above);

    // Plug-in folders next to and above the program, in a fixed order.
    const std::string made[] = {parent + "/plug-ins", folder + "/plug-ins", above + "/bin", above + "/bin/plug-ins"};
    for (const std::string& d : made)
        ::mkdir(d.c_str(), 0777);
    kyOS::ModulePaths::Texts found;
    found.pushBack(u8(above + "/bin/plug-ins"));  // already listed: not added again
    paths.pluginDirectories(found);
    for (auto it = std::rbegin(made); it != std::rend(made); ++it)
        ::rmdir(it->c_str());
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(text(found[1]), folder + "/plug-ins");
    EXPECT_EQ(text(found[2]), parent + "/plug-ins");
}

TEST(ModulePaths, ArgumentsAndThePATHList)
{
    kyOS::ModulePaths& paths = kyOS::ModulePaths::instance();
    EXPECT_TRUE(paths.argumentsUnset());
    EXPECT_EQ(paths.arguments().size(), 0);
    char a0[] = "prog", a1[] = "\xc3\xa9t\xc3\xa9";
    char* argv[] = {a0, a1, nullptr};
    paths.setArguments(2, argv, nullptr);
    ASSERT_EQ(paths.arguments().size(), 2);
    EXPECT_EQ(text(paths.arguments()[1]), a1);

    ScratchDir dir;
    ::mkdir((dir / "bin").c_str(), 0777);
    writeText(dir / "bin/tool", "");
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    EXPECT_EQ(text(paths.directoryInPath(u8("tool"))), dir / "bin");
    // The list was read once; later changes of PATH are not seen.
    ::setenv("PATH", "/usr/bin", 1);
    EXPECT_EQ(text(paths.directoryInPath(u8("tool"))), dir / "bin");
    EXPECT_TRUE(paths.removeFromPath(u8(dir / "bin")));
    EXPECT_EQ(text(paths.directoryInPath(u8("tool"))), "");
    EXPECT_TRUE(paths.addToPath(u8(dir / "bin")));
    EXPECT_EQ(text(paths.directoryInPath(u8("tool"))), dir / "bin");
}

TEST(ModulePaths, UptimeCountsFromTheFirstUse)
{
    kyOS::ScopedManualClock clock(1000 * kyOS::nanosecondsPerSecond);
    kyOS::ModulePaths& paths = kyOS::ModulePaths::instance();
    EXPECT_EQ(paths.uptime(), 0.0);
    clock.advanceMilliseconds(2500);
    EXPECT_DOUBLE_EQ(paths.uptime(), 2.5);
}
