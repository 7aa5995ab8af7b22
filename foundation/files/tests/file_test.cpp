/*
 * Checks kyOS::File and the helpers around it against the real file system: opening and closing,
 * reading, copying, removing, renaming, listing, status and temporary names. A File is built from
 * a path, a transport factory supplies the transport behind it, and its operations answer with an
 * error whose code is compared here. Most tests then look at the disk through independent calls,
 * so a code that claims success is not taken on trust. Several steps rely on what earlier ones
 * left behind, above all in the rename test.
 */
#include "foundation/files/file.h"
#include "foundation/core/initializer.h"
#include "foundation/files/file_descriptor.h"
#include "foundation/files/file_local_transport.h"

#include "file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <set>
#include <string>

using kyOS::File;
using kyOS::FileInfo;
using kyString::IString;

namespace {

std::string text(const IString& s) { return s.asUTF8(); }

// Collects the names in a set, so a comparison does not depend on the order in which the directory
// returns its entries.
std::set<std::string> names(const kyOS::FileTransport::Names& list)
{
    std::set<std::string> out;
    for (const IString& n : list)
        out.insert(text(n));
    return out;
}

}  // namespace

TEST(File, StateGuardsReturnTheirCodes)
{
    ScratchDir dir;
    writeText(dir / "f", "data");
    File file(u8(dir / "f"));
    ASSERT_TRUE(file.isValid());

    // The file exists but was never opened, and closing it is an error rather than a silent
    // success.
    kyUtil::Error closed = file.close();
    EXPECT_EQ(closed.code(), kyOS::ErrFileNotOpen);
    EXPECT_STREQ(closed.messageAsChar(), "File is not open");

    ASSERT_EQ(file.open(kyOS::ModeRead).code(), 0);
    kyUtil::Error twice = file.open(kyOS::ModeRead);
    EXPECT_EQ(twice.code(), kyOS::ErrFileOpen);
    EXPECT_STREQ(twice.messageAsChar(), "File is open");
    // While the file is open, everything that would remove, replace or move its path is refused
    // with the same code. The entry must therefore still be there after these four calls.
    EXPECT_EQ(file.remove(kyOS::RemoveEntryOnly).code(), kyOS::ErrFileOpen);
    EXPECT_EQ(file.makeDirectory().code(), kyOS::ErrFileOpen);
    File other(u8(dir / "g"));
    EXPECT_EQ(file.copyTo(other).code(), kyOS::ErrFileOpen);
    EXPECT_EQ(file.rename(other).code(), kyOS::ErrFileOpen);
    EXPECT_TRUE(pathPresent(dir / "f"));
    EXPECT_EQ(file.close().code(), 0);

    // Listing something that is not a directory leaves the array alone.
    kyOS::FileTransport::Names list;
    list.pushBack(IString(u"kept"));
    kyUtil::Error notDir = file.list(list, false);
    EXPECT_EQ(notDir.code(), kyOS::ErrNotADirectory);
    EXPECT_STREQ(notDir.messageAsChar(), "Resource is not a directory");
    ASSERT_EQ(list.size(), 1);
}

TEST(File, ErrorCodesCarryTheirTexts)
{
    EXPECT_STREQ(kyOS::makeError(kyOS::ErrNoOverwritePermission).messageAsChar(), "No Overwrite permission");
    EXPECT_STREQ(kyOS::makeError(kyOS::ErrNoParentOfRoot).messageAsChar(),
                 "Cannot become the parent of a root directory");
    EXPECT_STREQ(kyOS::makeError(kyOS::ErrFileDoesNotExist).messageAsChar(), "File does not exist");
}

TEST(File, WritesReadsAndAppends)
{
    ScratchDir dir;
    File file(u8(dir / "f"));
    ASSERT_EQ(file.open(kyOS::ModeWrite).code(), 0);
    EXPECT_EQ(file.write("hello", 5).code(), 0);
    ASSERT_EQ(file.close().code(), 0);
    // Append keeps the five bytes already written and adds six, where opening with ModeWrite alone
    // would start the file anew.
    ASSERT_EQ(file.open(kyOS::ModeAppend).code(), 0);
    EXPECT_EQ(file.write(" world", 6).code(), 0);
    ASSERT_EQ(file.close().code(), 0);
    EXPECT_EQ(readText(dir / "f"), "hello world");

    ASSERT_EQ(file.open(kyOS::ModeRead | 2).code(), 0);
    char buffer[32] = {};
    int got = 0;
    EXPECT_EQ(file.read(buffer, 5, &got).code(), 0);
    EXPECT_EQ(got, 5);
    // The last bytes come with the end of the file.
    EXPECT_EQ(file.read(buffer, sizeof buffer, &got).code(), kyOS::ErrEndOfFile);
    // got is 6 although the call returned ErrEndOfFile. A reading loop must use these bytes before
    // it acts on the code, or the tail of the file is lost.
    EXPECT_EQ(std::string(buffer, got), " world");
    file.close();

    EXPECT_EQ(File(u8(dir / "missing")).open(kyOS::ModeRead).code(), kyOS::ErrFileDoesNotExist);
}

TEST(File, ReadWithWriteIsRefusedNotOpenedReadOnly)
{
    ScratchDir dir;
    writeText(dir / "f", "keep");
    File file(u8(dir / "f"));
    kyUtil::Error e = file.open(kyOS::ModeRead | kyOS::ModeWrite);
    // The refusal has to come before the file is touched: had ModeWrite taken effect, the contents
    // would have been truncated.
    EXPECT_EQ(e.code(), kyOS::ErrIO);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readText(dir / "f"), "keep");
    // With append it is a valid mode.
    ASSERT_EQ(file.open(kyOS::ModeRead | kyOS::ModeAppend).code(), 0);
    file.close();
}

TEST(File, ReadFileReadsExactlyTheSize)
{
    ScratchDir dir;
    writeText(dir / "f", "0123456789");
    const std::string f = dir / "f";
    char buffer[16];
    // The result is the number of bytes asked for or -1, with no partial count: 11 bytes from this
    // file of 10 give -1, not 10.
    EXPECT_EQ(kyOS::readFile(f.c_str(), buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(kyOS::readFile(f.c_str(), buffer, 4), 4);
    EXPECT_EQ(kyOS::readFile(f.c_str(), buffer, 11), -1);  // the file is shorter
    EXPECT_EQ(kyOS::readFile(f.c_str(), nullptr, 4), -1);
    EXPECT_EQ(kyOS::readFile(f.c_str(), buffer, -1), -1);
    // Zero bytes can be delivered without the file, so a missing one gives 0 here and -1 as soon
    // as one byte is wanted.
    EXPECT_EQ(kyOS::readFile((dir / "missing").c_str(), buffer, 0), 0);
    EXPECT_EQ(kyOS::readFile((dir / "missing").c_str(), buffer, 1), -1);
}

TEST(File, CopyFiles)
{
    ScratchDir dir;
    // The repeating alphabet makes a lost or misplaced block visible, unless it is displaced by a
    // multiple of 26 bytes.
    std::string big(10000, 'x');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    writeText(dir / "big", big);
    writeText(dir / "empty", "");
    EXPECT_TRUE(kyOS::copyFile((dir / "big").c_str(), (dir / "big2").c_str()));
    EXPECT_EQ(readText(dir / "big2"), big);
    EXPECT_TRUE(kyOS::copyFile((dir / "empty").c_str(), (dir / "empty2").c_str()));
    EXPECT_EQ(readText(dir / "empty2"), "");
    EXPECT_FALSE(kyOS::copyFile((dir / "missing").c_str(), (dir / "x").c_str()));

    // Two separate objects name the same file. The copy must notice this before opening its target
    // for writing, which would empty the source.
    File self(u8(dir / "big"));
    File same(u8(dir / "big"));
    EXPECT_EQ(self.copyTo(same).code(), kyOS::ErrNoOverwritePermission);
    EXPECT_EQ(readText(dir / "big"), big);

    File missing(u8(dir / "missing"));
    File target(u8(dir / "t"));
    EXPECT_EQ(missing.copyTo(target).code(), kyOS::ErrFileDoesNotExist);
}

TEST(File, CopyDirectoryMergesIntoAnExistingTarget)
{
    ScratchDir dir;
    ::mkdir((dir / "src").c_str(), 0777);
    ::mkdir((dir / "src/sub").c_str(), 0777);
    writeText(dir / "src/a", "A");
    writeText(dir / "src/sub/b", "B");
    ::mkdir((dir / "dst").c_str(), 0777);
    writeText(dir / "dst/old", "O");
    File src(u8(dir / "src"));
    File dst(u8(dir / "dst"));
    // Files from the source are added at every level, and old, which exists only in the target, is
    // left alone.
    EXPECT_EQ(src.copyTo(dst).code(), 0);
    EXPECT_EQ(readText(dir / "dst/a"), "A");
    EXPECT_EQ(readText(dir / "dst/sub/b"), "B");
    EXPECT_EQ(readText(dir / "dst/old"), "O");
}

TEST(File, RemoveDirectoryWithAndWithoutTheTree)
{
    ScratchDir dir;
    ::mkdir((dir / "tree").c_str(), 0777);
    ::mkdir((dir / "tree/sub").c_str(), 0777);
    writeText(dir / "tree/sub/f", "x");
    File tree(u8(dir / "tree"));
    // RemoveEntryOnly takes just the entry itself, so a folder with contents is refused and
    // nothing beneath it is lost.
    EXPECT_EQ(tree.remove(kyOS::RemoveEntryOnly).code(), kyOS::ErrDirectoryNotEmpty);
    EXPECT_TRUE(pathPresent(dir / "tree/sub/f"));
    // With no flag set the whole tree goes; RemoveEntryOnly is what restricts the call.
    EXPECT_EQ(tree.remove(0).code(), 0);
    EXPECT_FALSE(pathPresent(dir / "tree"));
    // A missing path gives ErrIO here, not the ErrFileDoesNotExist that open and copyTo return for
    // one.
    EXPECT_EQ(File(u8(dir / "missing")).remove(0).code(), kyOS::ErrIO);
}

// Names that are no UTF-8 text (a zip item named in another code page)
// still go with their tree.
TEST(File, RemovingATreeTakesNamesThatAreNoText)
{
    ScratchDir dir;
    ::mkdir((dir / "tree").c_str(), 0777);
    // A continuation byte such as 0xa5 right after a plain letter is invalid in UTF-8, and 0xff
    // below cannot occur in it at all. Removal has to work with the raw bytes, since a name
    // changed by conversion to text would no longer match the entry on disk.
    const std::string odd = dir / "tree/re\xa5\xc9\xec\xdcing";
    ::mkdir(odd.c_str(), 0777);
    writeText(odd + "/\xff.xml", "x");
    EXPECT_EQ(File(u8(dir / "tree")).remove(0).code(), 0);
    EXPECT_FALSE(pathPresent(dir / "tree"));
}

TEST(File, RemovingATreeNeverFollowsALinkOutOfIt)
{
    ScratchDir dir;
    ::mkdir((dir / "outside").c_str(), 0777);
    writeText(dir / "outside/precious", "keep");
    ::mkdir((dir / "tree").c_str(), 0777);
    // One link lies inside the tree that is removed, the other is passed to remove itself.
    // Following either would reach the file outside.
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "tree/link").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "toplink").c_str()), 0);

    EXPECT_EQ(File(u8(dir / "tree")).remove(kyOS::RemoveTree).code(), 0);
    EXPECT_FALSE(pathPresent(dir / "tree"));
    // A link given directly goes as the link alone.
    EXPECT_EQ(File(u8(dir / "toplink")).remove(kyOS::RemoveTree).code(), 0);
    struct stat st;
    // lstat asks about the link itself and not its target, so it would find a link that was left
    // behind.
    EXPECT_NE(::lstat((dir / "toplink").c_str(), &st), 0);
    EXPECT_EQ(readText(dir / "outside/precious"), "keep");
}

TEST(File, Rename)
{
    ScratchDir dir;
    File missing(u8(dir / "missing"));
    File target(u8(dir / "target"));
    // rename answers a missing source with ErrFileExists, while copyTo gives ErrFileDoesNotExist,
    // so callers cannot test both with one code.
    EXPECT_EQ(missing.rename(target).code(), kyOS::ErrFileExists);

    writeText(dir / "a", "A");
    File a(u8(dir / "a"));
    EXPECT_EQ(a.rename(target).code(), 0);
    EXPECT_FALSE(pathPresent(dir / "a"));
    EXPECT_EQ(readText(dir / "target"), "A");

    ::mkdir((dir / "d").c_str(), 0777);
    writeText(dir / "d/f", "F");
    File d(u8(dir / "d"));
    File e(u8(dir / "e"));
    EXPECT_EQ(d.rename(e).code(), 0);
    EXPECT_EQ(readText(dir / "e/f"), "F");

    // Onto a folder that is not empty the system will not rename: the
    // contents are merged and the whole source tree goes.
    ::mkdir((dir / "d3").c_str(), 0777);
    ::mkdir((dir / "d3/inner").c_str(), 0777);
    writeText(dir / "d3/inner/g", "G");
    File d3(u8(dir / "d3"));
    // The folder e already holds f from the rename above, which is what makes it a target that is
    // not empty.
    File e2(u8(dir / "e"));
    EXPECT_EQ(d3.rename(e2).code(), 0);
    EXPECT_FALSE(pathPresent(dir / "d3"));
    EXPECT_EQ(readText(dir / "e/f"), "F");
    EXPECT_EQ(readText(dir / "e/inner/g"), "G");

    // A directory cannot replace a file by renaming; the copy path then
    // reports the clash.
    ::mkdir((dir / "d2").c_str(), 0777);
    File d2(u8(dir / "d2"));
    File onto(u8(dir / "target"));
    // Only failure is required here, not a particular code. The target must keep the text it
    // received from the first rename.
    EXPECT_NE(d2.rename(onto).code(), 0);
    EXPECT_EQ(readText(dir / "target"), "A");
}

TEST(File, MakeDirectoriesTopDown)
{
    ScratchDir dir;
    File deep(u8(dir / "a/b/c"));
    EXPECT_EQ(deep.makeDirectories().code(), 0);
    struct stat st;
    EXPECT_EQ(::stat((dir / "a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // makeDirectories accepts a chain that is already there, while makeDirectory reports an
    // existing folder as an error.
    EXPECT_EQ(File(u8(dir / "a/b/c")).makeDirectories().code(), 0);
    EXPECT_EQ(File(u8(dir / "a")).makeDirectory().code(), kyOS::ErrFileExists);

    writeText(dir / "file", "x");
    // An existing file in the chain is reported as existing.
    EXPECT_EQ(File(u8(dir / "file/sub")).makeDirectories().code(), kyOS::ErrFileExists);
}

TEST(File, ListsEntriesWithAndWithoutFullPaths)
{
    ScratchDir dir;
    writeText(dir / "x", "");
    ::mkdir((dir / "y").c_str(), 0777);
    File d(u8(dir.path()));
    kyOS::FileTransport::Names list;
    ASSERT_EQ(d.list(list, false).code(), 0);
    // The entries for the folder itself and its parent are part of the result, so code that walks
    // a tree by this list has to skip them or it will not end.
    EXPECT_EQ(names(list), (std::set<std::string>{".", "..", "x", "y"}));
    // The path ends in a separator here, yet the full names must contain only one: the entry
    // looked up below has a single slash before x.
    File slashed(u8(dir.path() + "/"));
    ASSERT_EQ(slashed.list(list, true).code(), 0);
    EXPECT_EQ(names(list).count(dir / "x"), 1u);
    EXPECT_EQ(File(u8(dir / "missing")).list(list, false).code(), kyOS::ErrNotADirectory);
}

TEST(File, StatusMatchesTheSystem)
{
    ScratchDir dir;
    const std::string f = dir / "f";
    writeText(f, "12345");
    // A sparse file beyond 4 GB keeps its true size.
    const std::string big = dir / "big";
    {
        kyOS::FileDescriptor fd(::open(big.c_str(), O_CREAT | O_WRONLY, 0644));
        ASSERT_TRUE(fd.isOpen());
        // ftruncate sets the length without writing data, so the file takes almost no space. Its
        // 5368709123 bytes would shrink to 1073741827 if the size passed through 32 bits.
        ASSERT_EQ(::ftruncate(fd.get(), 5LL * 1024 * 1024 * 1024 + 3), 0);
    }

    for (const std::string& path : {f, big, dir.path()}) {
        FileInfo info;
        ASSERT_EQ(File(u8(path)).stat(info, true).code(), 0) << path;
        // The type comes last because it can contain spaces, as in "regular file". sscanf reads
        // just the six fields before it, and the type is searched for in the whole line further
        // down.
        std::string expected = commandOutput("stat -c '%s %Y %W %Z %U %G %F' " + shellQuoted(path));
        long long size, mtime, btime, ctime;
        char owner[256], group[256];
        ASSERT_EQ(std::sscanf(expected.c_str(), "%lld %lld %lld %lld %255s %255s", &size, &mtime, &btime, &ctime, owner,
                              group),
                  6)
            << expected;
        EXPECT_TRUE(info.exists);
        if (path != dir.path()) {
            EXPECT_EQ(info.size, size) << path;
        }
        EXPECT_EQ(info.modifyTime, mtime) << path;
        // The system command prints 0 for a birth time it does not know, and the change time is
        // then expected instead.
        EXPECT_EQ(info.createTime, btime != 0 ? btime : ctime) << path;
        EXPECT_STREQ(info.owner.asChar(), owner);
        EXPECT_STREQ(info.group.asChar(), group);
        EXPECT_EQ(info.isDirectory, expected.find("directory") != std::string::npos);
        EXPECT_EQ(info.isFile, expected.find("regular") != std::string::npos);
        EXPECT_TRUE(info.readable);
    }

    FileInfo missing;
    // A missing path is not an error for stat: the code is 0 and only exists tells the difference,
    // so callers must look at that field.
    EXPECT_EQ(kyOS::stat(u8(dir / "none"), missing).code(), 0);
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(kyOS::exists(kyOS::Filename(f.c_str())));
    EXPECT_TRUE(kyOS::pathExists(f.c_str()));
    EXPECT_FALSE(kyOS::fileExists((dir / "none").c_str()));
    EXPECT_TRUE(kyOS::isWritable(f.c_str()));
}

TEST(File, OwnerOfARelativePath)
{
    ScratchDir dir;
    writeText(dir / "f", "");
    // The change of directory applies to the whole process, so File and the shell command below
    // both resolve the bare name f against the scratch folder.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    FileInfo info;
    EXPECT_EQ(File(IString(u"f")).stat(info, true).code(), 0);
    // The command's output ends in a newline, which cutting it to the length of the owner removes.
    EXPECT_EQ(std::string(info.owner.asChar()), commandOutput("stat -c %U f").substr(0, info.owner.length()));
    EXPECT_NE(std::string(info.owner.asChar()), "Unknown");
}

TEST(File, FactoryTakesFileUrlsAndRegisteredTransportsFirst)
{
    kyOS::LocalFileTransportFactory local;
    struct Case {
        const char16_t* in;
        const char* path;
    };
    const Case cases[] = {
        {u"file:///home/x", "/home/x"},        {u"file:///C:/x", "C:/x"}, {u"file:rel/x", "rel/x"},
        {u"File:///home/x", "File:///home/x"}, {u"/plain", "/plain"},
    };
    for (const Case& c : cases) {
        // The caller owns the transport that a factory creates, hence the delete at the end of
        // each round.
        kyOS::FileTransport* t = local.createTransport(IString(c.in));
        EXPECT_EQ(text(t->path()), c.path);
        delete t;
    }

    struct Claims : kyOS::FileTransportFactory {
        kyOS::FileTransport* createTransport(const IString& path) override
        {
            // Returning null declines the path. Because only mem: is claimed, /usr/x below still
            // gets a local transport although this factory stays registered.
            if (path.text().compare(0, 4, u"mem:") != 0)
                return nullptr;
            return kyOS::LocalFileTransportFactory().createTransport(IString(u"/claimed"));
        }
    };
    // The shared factory receives a bare pointer, so the object is static and remains valid after
    // the test has returned.
    static Claims claims;
    kyOS::FileFactory::instance().addTransportFactory(&claims);
    File claimed(IString(u"mem:x"));
    EXPECT_EQ(text(claimed.path()), "/claimed");
    File plain(IString(u"/usr/x"));
    EXPECT_EQ(text(plain.path()), "/usr/x");
    // The parent text keeps its closing separator, unlike the directory part of a Filename.
    EXPECT_EQ(text(plain.parentText()), "/usr/");
    EXPECT_EQ(text(plain.leafName()), "x");
    EXPECT_EQ(text(plain.typeName()), "LocalFileTransport");
}

TEST(File, TemporaryFilesAndDirectoriesAreNew)
{
    ScratchDir dir;
    File t1(u8(dir / "report.txt"));
    ASSERT_EQ(t1.openTemporary(kyOS::ModeWrite).code(), 0);
    EXPECT_EQ(t1.write("x", 1).code(), 0);
    t1.close();
    // openTemporary moves the File to the name it has made, so path must be read after the call to
    // learn where the data went.
    const std::string made = text(t1.path());
    // The 4 is the length of "/rep": the new name stays in the requested folder and keeps at least
    // the first three letters of report.
    EXPECT_EQ(made.compare(0, dir.path().size() + 4, dir.path() + "/rep"), 0) << made;
    EXPECT_EQ(readText(made), "x");

    File t2(u8(dir / "report.txt"));
    ASSERT_EQ(t2.openTemporary(kyOS::ModeWrite).code(), 0);
    t2.close();
    // The same requested name must lead to another file, otherwise the second open would write
    // over the first.
    EXPECT_NE(text(t2.path()), made);

    // The path is parsed as a name: its directory holds the new entry.
    File d(u8(dir / "anything"));
    ASSERT_EQ(d.makeTemporaryDirectory().code(), 0);
    struct stat st;
    ASSERT_EQ(::stat(text(d.path()).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(text(d.path()).compare(0, dir.path().size() + 1, dir.path() + "/"), 0);
}

TEST(File, TheFactoryStartsWithTheInitializers)
{
    EXPECT_EQ(kyUtil::Initializer::initializeAll().code(), 0);
    File file(IString(u"/"));
    EXPECT_TRUE(file.isValid());
    EXPECT_TRUE(file.isDirectory());
    kyUtil::Initializer::finalizeAll();
}
