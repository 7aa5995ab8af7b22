// Zip archives: ours pass outside checkers, foreign archives round-trip,
// and no hostile archive writes outside its destination folder.
#include "fileformats/zip/zip_file.h"

#include <gtest/gtest.h>

#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The folder of prepared archives, set by the build. These cover cases that the tests do not
// produce themselves, such as unsafe entry names.
const std::string kCases = QM_ZIP_CASES;

// A file that cannot be opened reads as an empty string, just like an empty file, so this alone
// does not prove that a file exists.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs a program without a shell; its standard output, and its exit status.
std::string run(const std::vector<std::string>& argv, int& status)
{
    int fds[2];
    // Without a pipe, status keeps the caller's value; the tests start it at -1.
    if (::pipe(fds) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // Only standard output is redirected, so the program's error messages appear among the test's
    // own.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    // Reads until the child closes its end, and only then waits. The other way round, a child with
    // more output than the pipe holds would never finish.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int code = -1;
    if (spawned == 0)
        ::waitpid(pid, &code, 0);
    // -1 stands both for a program that could not be started and for one ended by a signal, so it
    // cannot be mistaken for an exit status.
    status = spawned == 0 && WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    return out;
}

// Every entry below folder (links not followed), relative and sorted.
std::vector<std::string> tree(const std::string& folder)
{
    // nftw takes a plain function pointer and passes no user data, so the lambda cannot capture
    // and reaches the result through statics. This makes tree() unfit for use from two threads at
    // once.
    static std::vector<std::string>* found;
    static size_t prefix;
    std::vector<std::string> result;
    found = &result;
    // Skips the folder and the slash after it: below "/tmp/z", the entry "/tmp/z/a/b.txt" becomes
    // "a/b.txt". The folder must therefore be given without a trailing slash.
    prefix = folder.size() + 1;
    ::nftw(
        folder.c_str(),
        [](const char* p, const struct stat*, int, struct FTW* w) {
            // Level 0 is the folder itself. A folder that does not exist gives no calls at all, so
            // it compares equal to an empty one.
            if (w->level > 0)
                found->push_back(std::string(p).substr(prefix));
            return 0;
        },
        16, FTW_PHYS);
    // nftw reports entries in directory order, which differs between file systems; sorting lets
    // tests compare with fixed lists.
    std::sort(result.begin(), result.end());
    return result;
}

// Gives each test a fresh scratch folder as root and removes it afterwards. Several tests compare
// the whole tree below root, so anything written beside the destination folder shows up.
class ZipArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zip-test-XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        root = pattern;
    }
    // FTW_DEPTH visits a folder after its contents, when it can be removed. FTW_PHYS reports links
    // themselves, so a link planted by a test is removed and its target is not entered through it.
    void TearDown() override
    {
        ::nftw(
            root.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string path(const std::string& name) const { return root + "/" + name; }
    // Makes the object for a file name only; the file need not exist, as the tests for new and
    // missing archives rely on.
    static std::unique_ptr<kyZIPFile> archive(const std::string& file)
    {
        return std::unique_ptr<kyZIPFile>(kyZIPFile::create(kyString::IString(file.c_str(), kyString::UTF8Encoding)));
    }
    static kyString::IString text(const std::string& s) { return kyString::IString(s.c_str(), kyString::UTF8Encoding); }

    // Sources in two folders; the archive holds them under their file names.
    std::vector<std::pair<std::string, std::string>> writeSources()
    {
        ::mkdir(path("a").c_str(), 0755);
        ::mkdir(path("b").c_str(), 0755);
        std::string binary;
        // 70000 bytes of a repeatable pattern, more than 16 bits can count. The largest product,
        // 69999 * 7919, still fits an int.
        for (int i = 0; i < 70000; ++i)
            binary += static_cast<char>((i * 7919) >> 3);
        // Covers plain text, a name with a space and a non-ASCII name with no contents. The last
        // literal is split because "e" is a hex digit and would otherwise be taken into the escape
        // \x9f.
        const std::vector<std::pair<std::string, std::string>> sources = {{"a/recording.xml", "<recording/>\n"},
                                                                          {"b/image 1.png", binary},
                                                                          {"b/stra\xc3\x9f"
                                                                           "e.txt",
                                                                           ""}};
        for (const auto& source : sources)
            writeFile(path(source.first), source.second);
        return sources;
    }

    std::string root;
};

TEST_F(ZipArchive, OurArchivesPassOutsideCheckersAndUnzipRoundTrips)
{
    const auto sources = writeSources();
    auto zip = archive(path("ours.zip"));
    ASSERT_TRUE(zip->create());
    for (const auto& source : sources)
        ASSERT_TRUE(zip->addFile(text(path(source.first))));
    ASSERT_TRUE(zip->close());

    int status = -1;
    run({"unzip", "-tq", path("ours.zip")}, status);
    EXPECT_EQ(status, 0);
    // testzip returns None when every entry's checksum is right, so the expression is False and
    // the exit status 0.
    run({"/usr/bin/python3", "-c", "import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)",
         path("ours.zip")},
        status);
    EXPECT_EQ(status, 0);
    // zipinfo -1 prints bare names in archive order, which shows that the folders were dropped and
    // the order of the addFile calls was kept.
    EXPECT_EQ(run({"zipinfo", "-1", path("ours.zip")}, status),
              "recording.xml\nimage 1.png\nstra\xc3\x9f"
              "e.txt\n");

    run({"unzip", "-q", path("ours.zip"), "-d", path("out")}, status);
    ASSERT_EQ(status, 0);
    for (const auto& source : sources)
        EXPECT_EQ(readFile(path("out/" + source.first.substr(2))), source.second) << source.first;
}

// Walks through the states of one object: adding and closing fail before create(), a second
// create() fails while the archive is open, and after close() the same object can start again.
TEST_F(ZipArchive, WritingNeedsExactlyOneOpenArchive)
{
    writeFile(path("file.txt"), "x");
    auto zip = archive(path("w.zip"));
    EXPECT_FALSE(zip->addFile(text(path("file.txt"))));
    EXPECT_FALSE(zip->close());
    ASSERT_TRUE(zip->create());
    EXPECT_FALSE(zip->create());
    // A missing file and a folder are both refused as sources, but neither refusal ends the
    // archive: the close() that follows still succeeds.
    EXPECT_FALSE(zip->addFile(text(path("missing.txt"))));
    EXPECT_FALSE(zip->addFile(text(root)));
    EXPECT_TRUE(zip->close());
    EXPECT_FALSE(zip->close());
    EXPECT_TRUE(zip->create());
    EXPECT_TRUE(zip->close());
}

// The inner block ends without close(), so the destructor has to complete the archive. unzip -t
// would report an error if the directory at the end of the file were missing.
TEST_F(ZipArchive, DeletingAnOpenArchiveFinishesIt)
{
    writeFile(path("file.txt"), "kept");
    {
        auto zip = archive(path("open.zip"));
        ASSERT_TRUE(zip->create());
        ASSERT_TRUE(zip->addFile(text(path("file.txt"))));
    }
    int status = -1;
    run({"unzip", "-tq", path("open.zip")}, status);
    EXPECT_EQ(status, 0);
}

TEST_F(ZipArchive, ArchivesOfZipExtractWithNamesAndBytes)
{
    const auto sources = writeSources();
    // With -j, zip stores bare file names, the same form addFile gives.
    std::vector<std::string> argv = {"zip", "-jq", path("zipj.zip")};
    for (const auto& source : sources)
        argv.push_back(path(source.first));
    int status = -1;
    run(argv, status);
    ASSERT_EQ(status, 0);

    auto zip = archive(path("zipj.zip"));
    ASSERT_TRUE(zip->extractAll(text(path("all"))));
    EXPECT_EQ(tree(path("all")), (std::vector<std::string>{"image 1.png", "recording.xml",
                                                           "stra\xc3\x9f"
                                                           "e.txt"}));
    for (const auto& source : sources)
        EXPECT_EQ(readFile(path("all/" + source.first.substr(2))), source.second) << source.first;

    // The name is matched without regard to case, and the file is written under the spelling that
    // was asked for, not the archive's.
    ASSERT_TRUE(zip->extractItem(u"RECORDING.XML", text(path("one"))));
    EXPECT_EQ(readFile(path("one/RECORDING.XML")), "<recording/>\n");
    // A leading part of a name is not a match.
    EXPECT_FALSE(zip->extractItem(u"recording", text(path("one"))));
}

// Info-ZIP's "-fz" marks each entry's size as a Zip64 one.
TEST_F(ZipArchive, Zip64ArchivesOfZipExtractAsUnzipDoes)
{
    const auto sources = writeSources();
    // Covers compressed entries, entries stored without compression (-0) and whole folders (-r).
    const std::vector<std::vector<std::string>> forms = {{"-fz"}, {"-fz", "-0"}, {"-fz", "-r"}};
    int number = 0;
    for (const auto& options : forms) {
        const std::string name = "zip64_" + std::to_string(++number);
        SCOPED_TRACE(name);
        std::vector<std::string> argv = {"zip", "-q"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(path(name + ".zip"));
        // With -r the folders are passed instead of the files, so the archive also gets entries
        // for the folders themselves and extraction has to create them.
        if (options.back() == "-r") {
            argv.push_back(path("a"));
            argv.push_back(path("b"));
        } else {
            for (const auto& source : sources)
                argv.push_back(path(source.first));
        }
        int status = -1;
        run(argv, status);
        ASSERT_EQ(status, 0);
        // unzip writes names beyond ASCII as they are only in a UTF-8 locale.
        run({"env", "LC_ALL=C.UTF-8", "unzip", "-q", path(name + ".zip"), "-d", path(name + "_unzip")}, status);
        ASSERT_EQ(status, 0);

        auto zip = archive(path(name + ".zip"));
        ASSERT_TRUE(zip->extractAll(text(path(name + "_ours")))) << zip->lastError();
        EXPECT_EQ(zip->lastError(), "");
        // The tree that unzip made is the reference, so the stored paths need not be spelled out
        // here.
        const std::vector<std::string> expected = tree(path(name + "_unzip"));
        EXPECT_EQ(tree(path(name + "_ours")), expected);
        size_t files = 0;
        for (const std::string& entry : expected) {
            struct stat status;
            if (::stat(path(name + "_unzip/" + entry).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
                EXPECT_EQ(readFile(path(name + "_ours/" + entry)), readFile(path(name + "_unzip/" + entry))) << entry;
                ++files;
            }
        }
        // Guards the loop above: if no regular files had been found, it would have compared
        // nothing and passed.
        EXPECT_EQ(files, sources.size());
    }
}

// Kinds of entries minizip cannot read are refused by name, and nothing of
// them is written.
TEST_F(ZipArchive, EncryptedBzip2AndLzmaEntriesAreRefusedByName)
{
    writeFile(path("notes.txt"), std::string(9000, 'n'));
    int status = -1;
    // -e with -P encrypts without asking for a password on the terminal.
    run({"zip", "-qj", "-e", "-P", "pw", path("encrypted.zip"), path("notes.txt")}, status);
    ASSERT_EQ(status, 0);
    run({"zip", "-qj", "-Z", "bzip2", path("bzip2.zip"), path("notes.txt")}, status);
    ASSERT_EQ(status, 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {path("encrypted.zip"), "not supported: encrypted entry 'notes.txt'"},
        {path("bzip2.zip"), "not supported: bzip2 entry 'notes.txt'"},
        {kCases + "/lzma.zip", "not supported: LZMA entry 'notes.txt'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto zip = archive(c.first);
        EXPECT_FALSE(zip->extractAll(text(path("out"))));
        EXPECT_EQ(zip->lastError(), c.second);
        // Asks in another case, yet the expected message keeps the archive's own spelling of the
        // name.
        EXPECT_FALSE(zip->extractItem(u"NOTES.TXT", text(path("out"))));
        EXPECT_EQ(zip->lastError(), c.second);
        // Holds whether the destination was left empty or was not created at all.
        EXPECT_EQ(tree(path("out")), std::vector<std::string>{});
    }
    auto plain = archive(kCases + "/python.zip");
    EXPECT_FALSE(plain->extractItem(u"missing.txt", text(path("out"))));
    // lastError belongs to the latest call: it names the missing entry here and is empty again
    // after the success below.
    EXPECT_EQ(plain->lastError(), "no entry 'missing.txt' in the archive");
    EXPECT_TRUE(plain->extractItem(u"recording.xml", text(path("out"))));
    EXPECT_EQ(plain->lastError(), "");
}

TEST_F(ZipArchive, PythonArchivesExtractIncludingLongPaths)
{
    auto zip = archive(kCases + "/python.zip");
    ASSERT_TRUE(zip->extractAll(text(path("all"))));
    // The unpacked folder beside the archive is the reference for both names and contents.
    std::vector<std::string> expected = tree(kCases + "/python");
    EXPECT_EQ(tree(path("all")), expected);
    for (const std::string& name : expected) {
        struct stat status;
        if (::stat((kCases + "/python/" + name).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            EXPECT_EQ(readFile(path("all/" + name)), readFile(kCases + "/python/" + name)) << name;
        }
    }
    const auto deep = std::find_if(expected.begin(), expected.end(), [](const std::string& n) {
        // Picks an entry whose path inside the archive alone is longer than 259 characters.
        return n.size() > 259 && n.find("long.bin") != std::string::npos;
    });
    // Must be fatal, because deep is dereferenced next. It fails if the prepared archive no longer
    // holds such a path.
    ASSERT_NE(deep, expected.end());
    ASSERT_TRUE(zip->extractItem(text(*deep), text(path("deep"))));
    // extractItem recreates the entry's folders below the destination, as extractAll does.
    EXPECT_EQ(readFile(path("deep/" + *deep)),
              "long path\n"
              "long path\n"
              "long path\n");
}

// An archive without entries is a success for extractAll, whether prepared or written by create()
// and close(), but asking it for an item fails. A missing archive fails both ways.
TEST_F(ZipArchive, EmptyArchiveExtractsAndMissingArchiveFails)
{
    EXPECT_TRUE(archive(kCases + "/empty.zip")->extractAll(text(path("out"))));
    auto ours = archive(path("ours.zip"));
    ASSERT_TRUE(ours->create());
    ASSERT_TRUE(ours->close());
    EXPECT_TRUE(ours->extractAll(text(path("out"))));
    EXPECT_FALSE(ours->extractItem(u"x", text(path("out"))));
    EXPECT_FALSE(archive(path("missing.zip"))->extractAll(text(path("out"))));
    EXPECT_FALSE(archive(path("missing.zip"))->extractItem(u"x", text(path("out"))));
}

TEST_F(ZipArchive, FirstFailingItemStopsAndEarlierItemsStay)
{
    auto zip = archive(kCases + "/stop_order.zip");
    EXPECT_FALSE(zip->extractAll(text(path("dest"))));
    // Listing root instead of dest shows two things at once: the item before the refused one
    // stays, and no escape.txt appeared next to dest.
    EXPECT_EQ(tree(root), (std::vector<std::string>{"dest", "dest/first.txt"}));
    EXPECT_EQ(zip->lastError(), "refused: entry '../escape.txt' would be written outside the destination folder");
}

TEST_F(ZipArchive, HostileArchivesAreRefusedAndWriteNothingOutside)
{
    // Each pair is the part of the archive's file name after "hostile_" and the entry name
    // expected in the message. Backslashes and drive letters are refused too, although they are
    // ordinary characters in a name on this platform.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"parent", "../x"},  {"absolute", "/abs/x"},        {"inner_parent", "a/../../x"},
        {"drive", "C:\\x"},  {"backslash_parent", "..\\x"}, {"drive_slash", "D:/x"},
        {"symlink", "link"}, {"oversized", "big.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string dest = path(std::string("dest_") + c.first);
        auto zip = archive(kCases + "/hostile_" + c.first + ".zip");
        EXPECT_FALSE(zip->extractAll(text(dest)));
        const std::string entry = std::string("entry '") + c.second + "'";
        // Three kinds of refusal are told apart: a link, an entry whose data is damaged, and, for
        // all other cases, a path that leaves the destination.
        const std::string why = std::string(c.first) == "symlink" ? "refused: " + entry + " is a link or a device"
                                : std::string(c.first) == "oversized"
                                    ? "damaged " + entry
                                    : "refused: " + entry + " would be written outside the destination folder";
        EXPECT_EQ(zip->lastError(), why);
        EXPECT_FALSE(zip->extractItem(text(c.second), text(dest)));
        EXPECT_EQ(tree(dest), std::vector<std::string>{});
        // The destination is the only thing below root. It is removed after each round, so the
        // next round's list again holds just its own folder.
        EXPECT_EQ(tree(root), std::vector<std::string>{"dest_" + std::string(c.first)});
        ::rmdir(dest.c_str());
    }
    struct stat status;
    // lstat would also find a dangling link at that place, which stat would miss.
    EXPECT_NE(::lstat("/abs", &status), 0);
}

TEST_F(ZipArchive, LinksAlreadyInTheDestinationAreNotFollowed)
{
    ::mkdir(path("outside").c_str(), 0755);
    writeFile(path("outside/victim.txt"), "keep\n");
    ::mkdir(path("dest").c_str(), 0755);
    // Plants two traps: a folder link that an entry's path would pass through, and a file link at
    // the very place where an entry is to be written.
    ASSERT_EQ(::symlink(path("outside").c_str(), path("dest/sub").c_str()), 0);
    ASSERT_EQ(::symlink(path("outside/victim.txt").c_str(), path("dest/victim.txt").c_str()), 0);

    EXPECT_FALSE(archive(kCases + "/through_link.zip")->extractAll(text(path("dest"))));
    EXPECT_EQ(readFile(path("outside/victim.txt")), "keep\n");
    EXPECT_EQ(tree(path("outside")), std::vector<std::string>{"victim.txt"});
    // readFile follows links. As the outside file still reads "keep", this different text shows
    // that the link was replaced by a file of its own.
    EXPECT_EQ(readFile(path("dest/victim.txt")), "from archive\n");
}

// With the default limits, an archive of 64 KiB that would write 64 MiB is
// refused before anything is written, and says why.
TEST_F(ZipArchive, AnArchiveThatExpandsAThousandTimesIsRefusedWithAMessage)
{
    auto bomb = archive(kCases + "/bomb.zip");
    EXPECT_FALSE(bomb->extractAll(text(path("all"))));
    // 64 MiB from 64 KiB is a ratio of 1024, just above the default limit of 1000.
    EXPECT_NE(bomb->lastError().find("\"zeros.bin\" would expand to more than 1000 times"), std::string::npos)
        << bomb->lastError();
    EXPECT_FALSE(bomb->extractItem(u"ZEROS.BIN", text(path("one"))));
    EXPECT_FALSE(bomb->lastError().empty());
    // Not even the destination folders were created, so the check comes before any writing.
    EXPECT_EQ(tree(root), std::vector<std::string>{});

    // A limit lifted lets it through.
    bomb->setLimits(kyZipLimits{kyZipLimits().maxTotalBytes, 0});
    // The second limit is now 0, which turns the ratio check off, while the default total stays in
    // force.
    EXPECT_TRUE(bomb->extractAll(text(path("all"))));
    EXPECT_TRUE(bomb->lastError().empty());
    struct stat status;
    ASSERT_EQ(::stat(path("all/zeros.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 64 << 20);
}

// An item whose header claims more compressed bytes than the whole archive
// holds is measured by the archive's size, so the claim hides no ratio.
TEST_F(ZipArchive, ClaimedCompressedBytesBeyondTheArchiveHideNoRatio)
{
    auto liar = archive(kCases + "/liar.zip");
    // No limit on the total, and a ratio of 100. Measured against an archive of about 20 KiB, 4
    // MiB is a ratio of roughly 200, so it is refused here and passes at 1000 below.
    liar->setLimits(kyZipLimits{0, 100});
    EXPECT_FALSE(liar->extractAll(text(path("all"))));
    EXPECT_FALSE(liar->extractItem(u"zeros.bin", text(path("one"))));
    EXPECT_NE(liar->lastError().find("\"zeros.bin\" would expand"), std::string::npos) << liar->lastError();
    EXPECT_EQ(tree(root), std::vector<std::string>{});

    // The archive is about 20 KiB: 4 MiB of output is within 1:1000.
    liar->setLimits(kyZipLimits{0, 1000});
    EXPECT_TRUE(liar->extractAll(text(path("all"))));
    EXPECT_EQ(readFile(path("all/zeros.bin")), std::string(4 << 20, '\0'));
}

TEST_F(ZipArchive, TheTotalAndTheRatioAreSettingsForAllItemsOrTheOneExtracted)
{
    ::mkdir(path("src").c_str(), 0755);
    std::string repeated;
    // Ends at 100002 bytes, the first multiple of three that is not below 100000.
    while (repeated.size() < 100000)
        repeated += "abc";
    std::string mixed;  // bytes that do not compress
    for (std::uint32_t state = 1; mixed.size() < 10000;) {
        // Unsigned arithmetic wraps by definition, so each run makes the same bytes. The first
        // state is 2745024, and shifted by 16 it gives 41.
        state = state * 214013u + 2531011u;
        mixed += static_cast<char>(state >> 16);
    }
    writeFile(path("src/repeated.txt"), repeated);
    writeFile(path("src/mixed.bin"), mixed);
    auto zip = archive(path("two.zip"));
    ASSERT_TRUE(zip->create());
    ASSERT_TRUE(zip->addFile(text(path("src/repeated.txt"))));
    ASSERT_TRUE(zip->addFile(text(path("src/mixed.bin"))));
    ASSERT_TRUE(zip->close());

    const std::uint64_t total = repeated.size() + mixed.size();
    // The limits are the total bytes, the ratio and the number of items; a 0 for the total or the
    // ratio switches that check off. extractAll is measured over all items, extractItem only over
    // the one it extracts.
    const struct {
        const char* name;
        kyZipLimits limits;
        bool all;             // extractAll succeeds
        bool mixedItem;       // extractItem("mixed.bin") succeeds
        const char* message;  // in the refusal of extractAll
    } cases[] = {
        {"within both", {total, 1000}, true, true, ""},
        {"one byte over the total", {total - 1, 1000}, false, true, "more than"},
        {"ratio below the repeated item's", {0, 10}, false, true, "\"repeated.txt\" would expand"},
        {"total below the single item", {mixed.size() - 1, 0}, false, false, "more than"},
        {"more items than allowed", {0, 0, 1}, false, true, "The archive holds more than 1 items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zip->setLimits(c.limits);
        // Each row has its own destination, so files from an earlier row cannot appear in its
        // tree.
        const std::string dest = path(std::string("out ") + c.name);
        EXPECT_EQ(zip->extractAll(text(dest)), c.all);
        // An empty message is found in any string, so for the first row this holds trivially.
        EXPECT_NE(zip->lastError().find(c.message), std::string::npos) << zip->lastError();
        // A refused extractAll leaves nothing behind, not even the item that would have fitted by
        // itself.
        EXPECT_EQ(tree(dest),
                  c.all ? (std::vector<std::string>{"mixed.bin", "repeated.txt"}) : std::vector<std::string>{});
        EXPECT_EQ(zip->extractItem(u"mixed.bin", text(dest + " item")), c.mixedItem);
        // The error left by extractAll must be gone when the single item succeeds.
        EXPECT_EQ(zip->lastError().empty(), c.mixedItem);
    }
}

}  // namespace
