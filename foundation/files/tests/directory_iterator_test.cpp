/*
 * Checks DirectoryIterator against real trees built anew in a scratch directory for each test.
 * buildTree supplies the same files, folders and links every time, and walk gathers the visited
 * paths in order. The results are compared with the output of the find command or with known
 * entries, covering order, root spellings, skipping and deletion during a walk.
 */
#include "foundation/files/directory_iterator.h"

#include "file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using kyOS::DirectoryIterator;

namespace {

std::vector<std::string> walk(const std::string& root)
{
    std::vector<std::string> out;
    for (DirectoryIterator it(u8(root)); it.hasEntries(); it.next())
        out.push_back(it.path().asUTF8());
    return out;
}

int depth(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '/')); }

// A tree with files and folders on three levels, a non-ASCII name, an empty
// folder, a link out of the tree and a link back to its own root.
void buildTree(const ScratchDir& dir)
{
    // mkdir makes one level at a time, so parents must stand before their children in this list.
    for (const char* d : {"t", "t/a", "t/a/deep", "t/b", "t/empty", "outside"})
        ::mkdir((dir / d).c_str(), 0777);
    for (const char* f : {"t/f1", "t/a/f2", "t/a/deep/f3", "t/b/\xc3\xa9t\xc3\xa9 x", "outside/o"})
        writeText(dir / f, "x");
    ::symlink((dir / "outside").c_str(), (dir / "t/b/out").c_str());
    ::symlink((dir / "t").c_str(), (dir / "t/a/loop").c_str());
}

}  // namespace

TEST(DirectoryIterator, VisitsWhatFindListsLevelByLevel)
{
    ScratchDir dir;
    buildTree(dir);
    const std::vector<std::string> visited = walk(dir / "t");

    std::set<std::string> expected;
    // find does not follow links by default, so "t/b/out" and "t/a/loop" are expected as entries,
    // with nothing listed beneath them.
    std::istringstream lines(commandOutput("find " + shellQuoted(dir / "t")));
    for (std::string line; std::getline(lines, line);)
        expected.insert(line);
    // Sets ignore order and duplicates; the size check below catches a path visited twice.
    EXPECT_EQ(std::set<std::string>(visited.begin(), visited.end()), expected);
    EXPECT_EQ(visited.size(), expected.size());  // nothing twice

    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), dir / "t");
    // Depth counts slashes and may never drop from one entry to the next, which holds for a walk
    // by levels but not for one that finishes each branch first.
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_LE(depth(visited[i - 1]), depth(visited[i])) << visited[i];
}

TEST(DirectoryIterator, RootForms)
{
    ScratchDir dir;
    buildTree(dir);
    EXPECT_EQ(walk(dir / "t//").size(), walk(dir / "t").size());
    // Extra slashes at the end of the root must not show up in the reported paths.
    EXPECT_EQ(walk(dir / "t//").front(), dir / "t");
    EXPECT_TRUE(walk(dir / "missing").empty());
    // A root that is a plain file yields just itself.
    EXPECT_EQ(walk(dir / "t/f1"), std::vector<std::string>{dir / "t/f1"});

    DirectoryIterator root(u8("///"));
    ASSERT_TRUE(root.hasEntries());
    EXPECT_STREQ(root.path().asUTF8(), "/");
    EXPECT_TRUE(root.isDirectory());
}

TEST(DirectoryIterator, SkippedDirectoriesContributeNothing)
{
    ScratchDir dir;
    buildTree(dir);
    std::vector<std::string> visited;
    for (DirectoryIterator it(u8(dir / "t")); it.hasEntries(); it.next()) {
        visited.push_back(it.path().asUTF8());
        if (it.isDirectory() && visited.back() == dir / "t/a")
            it.skipChildren();
    }
    // The skipped folder itself is still reported once; only its contents disappear, while its
    // sibling "t/b" is walked as usual.
    EXPECT_EQ(std::count(visited.begin(), visited.end(), dir / "t/a"), 1);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), dir / "t/a/f2"), 0);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), dir / "t/b/out"), 1);
}

TEST(DirectoryIterator, DeletingVisitedFilesIsSafe)
{
    ScratchDir dir;
    buildTree(dir);
    int files = 0;
    for (DirectoryIterator it(u8(dir / "t")); it.hasEntries(); it.next()) {
        if (it.isFile()) {
            ++files;
            EXPECT_EQ(::unlink(it.path().asUTF8()), 0);
        }
    }
    // The four are f1, f2, f3 and the non-ASCII name. The links do not count as files, and
    // "outside/o" is not reached through "t/b/out".
    EXPECT_EQ(files, 4);
    EXPECT_EQ(commandOutput("find " + shellQuoted(dir / "t") + " -type f"), "");
}
