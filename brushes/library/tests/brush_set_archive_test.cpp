// Brush-set archives: what an export holds, imports of archives and bare
// preset files, imports into a group, failed exports, and hostile archives
// and preset files that try to reach outside the import's folders.
#include "brushes/library/brush_preset_io.h"
#include "brushes/library/tests/archive_test_support.h"
#include "brushes/library/tests/library_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using kyString::IString;

namespace {

// The script that makes the odd archives lies in the data folder below this one.
const std::string kTestDir = QM_BRUSHES_LIBRARY_TEST_DIR;

IString path(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

// Lists the entries in the order they were stored, separated by spaces. print adds the newline
// that the expected texts end with.
std::string zipNames(const std::string& archive)
{
    return commandOutput(
        "/usr/bin/python3 -c \"import sys, zipfile\n"
        "print(' '.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
        shellQuoted(archive));
}

// Order matters: dir comes first because temp and textures are built inside it, and the catalogue
// is built before the library and destroyed after it, so it can record every custom brush the
// library adds or drops.
struct ArchiveWorld {
    ScratchDir dir;
    ScratchTemp temp{dir};
    ScratchTextureServices textures{dir};
    RecordingCatalogue catalogue;
    ZnBrushLibrary library;

    // Exports get a folder of their own, so a test can list it and see stray files at once.
    ArchiveWorld() { ::mkdir((dir / "out").c_str(), 0700); }

    // A new group of count custom brushes; images name each brush's texture.
    int addSet(int count, std::vector<const char16_t*> images = {})
    {
        int group = -1;
        // With false a group is added even when "Mine" already exists, so two calls to addSet give
        // two groups.
        library.findOrAddGroup(IString(u"Mine"), group, false);
        for (int i = 0; i < count; ++i) {
            kyBrushPresetParameters parameters;
            parameters.mediaType = CustomMedia;
            // Brushes beyond the end of images keep an empty texture name.
            if (i < static_cast<int>(images.size()))
                parameters.customBrushName = IString(images[static_cast<size_t>(i)]);
            parameters.customBrushType = IString(u"texture");
            // Starts at 0 in every round, so each brush gets the next free number.
            int id = 0;
            library.addCustomBrush(group, parameters, parameters, id, false, false, IString());
        }
        return group;
    }
};

}  // namespace

TEST(BrushSetArchive, PlainSetExportsAsOneXmlEntry)
{
    ArchiveWorld world;
    const int group = world.addSet(3);
    ASSERT_TRUE(world.library.exportGroup(group, path(world.dir / "out/My Set.zip")));
    // The entry is named after the archive, and the space in the name is kept.
    EXPECT_EQ(zipNames(world.dir / "out/My Set.zip"), "My Set.xml\n");
    EXPECT_NE(commandOutput("unzip -t " + shellQuoted(world.dir / "out/My Set.zip")).find("No errors"),
              std::string::npos);
    const std::string shape = commandOutput(
        "/usr/bin/python3 -c \"import sys, zipfile, xml.etree.ElementTree as E\n"
        "r = E.fromstring(zipfile.ZipFile(sys.argv[1]).read('My Set.xml'))\n"
        "print(r.get('version'), [c.tag for c in r], len(r.findall('group/brush')))\" " +
        shellQuoted(world.dir / "out/My Set.zip"));
    EXPECT_EQ(shape, "1.3 ['group'] 3\n");
    // The empty string stands for the folder itself, so this set means that nothing is left in the
    // temporary folder.
    EXPECT_EQ(treeBelow(world.temp.path), std::set<std::string>{""});
    EXPECT_FALSE(world.library.exportGroup(5, path(world.dir / "out/x.zip")));
}

TEST(BrushSetArchive, ExportTakesOnlyPlainImagesOfPlainNames)
{
    ArchiveWorld world;
    // Textures are looked for both in the user's folder and in the built-in one, so each gets an
    // image.
    writeText(world.textures.user + "/Grain.tif", "grain");
    writeText(world.textures.builtIn + "/Paper.tif", "paper");
    writeText(world.dir / "secret.tif", "secret");
    // The link's own name is plain and lies in the right folder; only its being a link sets it
    // apart.
    ASSERT_EQ(::symlink((world.dir / "secret.tif").c_str(), (world.textures.user + "/Link.tif").c_str()), 0);
    const int group =
        world.addSet(6, {u"Grain.tif", u"Grain.tif", u"Paper.tif", u"Link.tif", u"../secret.tif", u"Missing.tif"});
    ASSERT_TRUE(world.library.exportGroup(group, path(world.dir / "out/set.zip")));
    // Each brush adds its own entry, so Grain.tif appears twice. The link, the name with a folder
    // part and the absent file are left out, and the export still succeeds.
    EXPECT_EQ(zipNames(world.dir / "out/set.zip"), "set.xml Grain.tif Grain.tif Paper.tif\n");
}

TEST(BrushSetArchive, ImportsAddNewGroupsOfNewBrushesWithTheirImages)
{
    ArchiveWorld world;
    writeText(world.textures.user + "/Grain.tif", "grain");
    const int group = world.addSet(2, {u"Grain.tif"});
    world.library.buildDefaultGroups();
    int id = 0;
    // -1 puts the brush at the end of the group. It is third in the set and so becomes 10005 in
    // the first import, which the medium check below relies on.
    world.library.moveBrush(1, group, -1);  // a built-in brush travels too
    ASSERT_TRUE(world.library.exportGroup(group, path(world.dir / "out/set.zip")));
    // The ending is now in capitals and the entry inside is still set.xml, so the import may
    // depend neither on the case of the ending nor on equal names.
    ASSERT_EQ(::rename((world.dir / "out/set.zip").c_str(), (world.dir / "out/renamed.ZIP").c_str()), 0);

    const int before = world.library.groupCount();
    ASSERT_TRUE(world.library.importSet(path(world.dir / "out/renamed.ZIP")));
    ASSERT_TRUE(world.library.importSet(path(world.dir / "out/renamed.ZIP")));
    ASSERT_EQ(world.library.groupCount(), before + 2);
    EXPECT_EQ(utf8(world.library.groupAt(before)->name()), "Set 01");
    EXPECT_EQ(utf8(world.library.groupAt(before + 1)->name()), "Set 02");
    // The source brushes have 10001 and 10002. The first import takes the next three numbers and
    // the second the three after those, so the same archive can be imported again and again.
    EXPECT_EQ(groupIds(world.library, before), (std::vector<int>{10003, 10004, 10005}));
    EXPECT_EQ(groupIds(world.library, before + 1), (std::vector<int>{10006, 10007, 10008}));
    EXPECT_EQ(world.library.brushForCommand(10005).mediaType, AirbrushMedia);

    const IString copied = world.library.brushForCommand(10003).customBrushName;
    // The copied image gets a new name, so it can't overwrite the user's own Grain.tif.
    EXPECT_NE(utf8(copied), "Grain.tif");
    EXPECT_EQ(copied.length(), 39u);
    EXPECT_EQ(readText(world.textures.user + "/" + utf8(copied)), "grain");
    // The factory settings must name the copy too, or a reset would bring back the old texture
    // name.
    EXPECT_EQ(utf8(world.library.factoryBrushForCommand(10003).customBrushName), utf8(copied));
    EXPECT_EQ(world.textures.registered.size(), 2u);
    // The record holds the name and the content, so the copy was in place when it was registered.
    EXPECT_EQ(world.textures.registered[0], utf8(copied) + " grain");
    // The catalogue and the groups must list the same custom ids; an import that updated only one
    // would show here.
    EXPECT_EQ(world.catalogue.customIds(), customIdsInGroups(world.library));
    EXPECT_EQ(treeBelow(world.temp.path), std::set<std::string>{""});
    expectLibraryConsistent(world.library);
    (void)id;
}

TEST(BrushSetArchive, Zip64SetsImportAndEntriesThatCannotBeReadAreNamed)
{
    ArchiveWorld world;
    writeText(world.textures.user + "/Grain.tif", "grain");
    const int group = world.addSet(2, {u"Grain.tif"});
    const std::string out = world.dir / "out";
    ASSERT_TRUE(world.library.exportGroup(group, path(out + "/set.zip")));
    // The same set as Info-ZIP packs it with Zip64 sizes, and encrypted.
    ASSERT_EQ(commandOutput("cd " + shellQuoted(out) +
                            " && mkdir x && cd x && unzip -q ../set.zip && zip -q -fz ../set64.zip Grain.tif set.xml"
                            " && zip -q -e -P pw ../locked.zip Grain.tif set.xml && echo ok"),
              "ok\n");
    const int before = world.library.groupCount();
    // -fz makes zip write Zip64 fields even for small files, so the large-file form is tested
    // without a large file.
    ASSERT_TRUE(world.library.importSet(path(out + "/set64.zip"))) << world.library.lastImportError();
    EXPECT_EQ(world.library.lastImportError(), "");
    ASSERT_EQ(world.library.groupCount(), before + 1);
    EXPECT_EQ(world.library.groupSize(before), 2);
    // The set's texture came out of the Zip64 archive whole.
    const IString copied = world.library.brushForCommand(10003).customBrushName;
    EXPECT_EQ(readText(world.textures.user + "/" + utf8(copied)), "grain");

    EXPECT_FALSE(world.library.importSet(path(out + "/locked.zip")));
    // Grain.tif was packed before set.xml, so it is the first entry that can't be read and the one
    // the message names.
    EXPECT_EQ(world.library.lastImportError(), "not supported: encrypted entry 'Grain.tif'");
    // The refused archive adds no group, and the count stays as the earlier import left it.
    EXPECT_EQ(world.library.groupCount(), before + 1);
    EXPECT_EQ(treeBelow(world.temp.path), std::set<std::string>{""});
}

// A brush set holds a few dozen images: an archive of more than 1024 items
// is refused before anything is written.
TEST(BrushSetArchive, ArchivesOfFarMoreItemsThanABrushSetAreRefused)
{
    ArchiveWorld world;
    const std::string out = world.dir / "out";
    // set.xml and 1024 images make 1025 items, one more than the limit.
    ASSERT_EQ(commandOutput("cd " + shellQuoted(out) +
                            " && /usr/bin/python3 -c \"import zipfile\n"
                            "with zipfile.ZipFile('many.zip', 'w') as z:\n"
                            "    z.writestr('set.xml', '<x/>')\n"
                            "    [z.writestr('%d.tif' % i, '') for i in range(1024)]\n"
                            "\" && echo ok"),
              "ok\n");
    const int before = world.library.groupCount();
    EXPECT_FALSE(world.library.importSet(path(out + "/many.zip")));
    EXPECT_EQ(world.library.lastImportError(), "The archive holds more than 1024 items; the archive is not extracted.");
    EXPECT_EQ(world.library.groupCount(), before);
    // The temporary folder stays empty, in line with the message that nothing was extracted.
    EXPECT_EQ(treeBelow(world.temp.path), std::set<std::string>{""});
}

TEST(BrushSetArchive, ImportIntoAGroupFillsItsRoom)
{
    // Five brushes are more than the room left and two fill it exactly. Each size gets a new
    // world, so ids and groups start afresh.
    for (int setSize : {5, 2}) {
        ArchiveWorld world;
        const int source = world.addSet(setSize);
        ASSERT_TRUE(world.library.exportGroup(source, path(world.dir / "out/set.zip")));
        const int target = world.addSet(3);
        world.addSet(1);
        // The target holds 3 and may hold 5, so there is room for 2.
        world.library.setGroupMaxCount(target, 5);
        ASSERT_TRUE(world.library.importSetInto(path(world.dir / "out/set.zip"), target));
        EXPECT_EQ(world.library.groupSize(target), 5) << setSize;
        // Of five brushes two go into the target. The other three form a group right behind it and
        // push the last group back by one, so three groups become four. With two brushes nothing
        // is left over and no group is added.
        if (setSize == 5) {
            ASSERT_EQ(world.library.groupCount(), 4);
            EXPECT_EQ(world.library.groupSize(target + 1), 3);
            EXPECT_EQ(world.library.groupSize(target + 2), 1);
        } else {
            EXPECT_EQ(world.library.groupCount(), 3);
            EXPECT_EQ(world.library.groupSize(target + 1), 1);
        }
        expectLibraryConsistent(world.library);
        EXPECT_EQ(world.catalogue.customIds(), customIdsInGroups(world.library));
    }
}

TEST(BrushSetArchive, ImportAfterPlacesTheSetBehindAGroup)
{
    ArchiveWorld world;
    const int first = world.addSet(1);
    world.addSet(1);
    ASSERT_TRUE(world.library.exportGroup(first, path(world.dir / "out/set.zip")));
    ASSERT_TRUE(world.library.importSetAfter(path(world.dir / "out/set.zip"), 0));
    // The two existing brushes use 10001 and 10002, so the import has 10003. It stands at index 1,
    // between the two groups.
    EXPECT_EQ(groupIds(world.library, 1), (std::vector<int>{10003}));
    EXPECT_FALSE(world.library.importSetAfter(path(world.dir / "out/none.zip"), 0));
    EXPECT_FALSE(world.library.importSetInto(path(world.dir / "out/none.zip"), 0));
}

TEST(BrushSetArchive, BareXmlWithMissingImagesStillAddsItsBrushes)
{
    ArchiveWorld world;
    const int group = world.addSet(2, {u"Gone.tif", u"Gone.tif"});
    // Written directly as XML and not through exportGroup, so no image travels with it.
    ZnBrushPresetIO(false).writeGroupFile(world.library, group, path(world.dir / "out/set.xml"));
    ASSERT_TRUE(world.library.importSet(path(world.dir / "out/set.xml")));
    const IString name = world.library.brushForCommand(10003).customBrushName;
    // The brush gets a new texture name before it is known whether there is an image, so the name
    // is set although no such file exists.
    EXPECT_EQ(name.length(), 39u);
    EXPECT_FALSE(pathPresent(world.textures.user + "/" + utf8(name)));
    EXPECT_EQ(world.library.groupSize(1), 2);
}

TEST(BrushSetArchive, FailedExportLeavesTheOldArchiveAndNoPartialFile)
{
    ArchiveWorld world;
    // Bytes that do not compress, so the archive outgrows the size limit below.
    std::string noise(200000, '\0');
    // A fixed seed gives the same bytes on every run. The shift takes the generator's high bits,
    // since its low ones repeat too regularly; the unsigned arithmetic wraps without undefined
    // behaviour.
    unsigned state = 1;
    for (char& c : noise)
        c = static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
    writeText(world.textures.user + "/Big.tif", noise);
    const int group = world.addSet(1, {u"Big.tif"});
    writeText(world.dir / "out/set.zip", "previous");
    const pid_t child = ::fork();
    // The child ignores the signal so that the write fails with an error and doesn't end the
    // process. _exit keeps it from running the destructors of world, which would delete the folder
    // under the parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The image alone has 200000 bytes, so the archive passes 8192 bytes after the export has
        // begun writing.
        struct rlimit limit = {8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(world.library.exportGroup(group, path(world.dir / "out/set.zip")) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // 0 stands for an export that answered false; a crash of the child fails the check as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readText(world.dir / "out/set.zip"), "previous");
    EXPECT_EQ(treeBelow(world.dir / "out"), (std::set<std::string>{"", "/set.zip"}));
    EXPECT_FALSE(world.library.exportGroup(group, path(world.dir / "no/such/set.zip")));
}

TEST(BrushSetArchive, SandboxedExportWritesWhereAllowedThenCopies)
{
    struct Sandbox : ZnSandboxService {
        std::string allowed;
        bool isSandboxed() override { return true; }
        // Gives the same path for every request, so the export can't be writing to the chosen
        // target directly.
        IString writablePathFor(const IString&) override { return path(allowed); }
    } sandbox;
    ArchiveWorld world;
    sandbox.allowed = world.dir / "allowed.zip";
    // The service is installed for the whole process and points to a local. It must be taken out
    // again before the test ends, so the check below is an EXPECT: an ASSERT would return early
    // and leave the pointer behind.
    ZnSandboxService::install(&sandbox);
    const int group = world.addSet(1);
    EXPECT_TRUE(world.library.exportGroup(group, path(world.dir / "out/set.zip")));
    ZnSandboxService::install(nullptr);
    // The entry takes its name from the file first written, allowed.zip, not from the final
    // set.zip.
    EXPECT_EQ(zipNames(world.dir / "out/set.zip"), "allowed.xml\n");
    // After the copy the first file is removed.
    EXPECT_FALSE(pathPresent(sandbox.allowed));
}

TEST(BrushSetArchive, HostileArchivesAndNamesStayInsideTheirFolders)
{
    ArchiveWorld world;
    const std::string in = world.dir / "in";
    ::mkdir(in.c_str(), 0700);
    ASSERT_EQ(
        std::system(("/usr/bin/python3 " + shellQuoted(kTestDir + "/data/make_hostile_sets.py") + " " + shellQuoted(in))
                        .c_str()),
        0);
    // These files lie where the archives' paths and names point: above the import's folder, in the
    // temporary folder and in a neighbouring one. Their content makes it visible if one of them is
    // copied.
    writeText(world.dir / "secret", "secret");
    writeText(world.dir / "tmp/secret", "secret");
    ::mkdir((world.dir / "sub").c_str(), 0700);
    writeText(world.dir / "sub/x.tif", "secret");
    // Taken after all of the test's own files exist, so whatever appears later comes from an
    // import.
    const std::set<std::string> before = treeBelow(world.dir.path());
    const std::set<std::string> tempBefore = treeBelow(world.temp.path);

    // The first seven are refused as a whole. The names sets import, because a bad texture name
    // costs only the image and not the brush.
    struct Case {
        const char* file;
        bool imports;
    } cases[] = {{"parent.zip", false}, {"absolute.zip", false}, {"dotdot.zip", false},
                 {"drive.zip", false},  {"link.zip", false},     {"inflate.zip", false},
                 {"many.zip", false},   {"names.zip", true},     {"names.xml", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(world.library.importSet(path(in + "/" + c.file)), c.imports) << c.file;
        // Compared with the earlier listing and not with an empty folder, since the test put a
        // file there itself.
        EXPECT_EQ(treeBelow(world.temp.path), tempBefore) << c.file;
    }
    for (const std::string& added : treeBelow(world.dir.path())) {
        if (!before.count(added)) {
            // rfind with position 0 tests for a prefix: only the user's texture folder may gain
            // files.
            EXPECT_EQ(added.rfind("/user/", 0), 0u) << added;
        }
    }
    for (const std::string& file : treeBelow(world.textures.user)) {
        if (file.empty())
            continue;
        const std::string content = readText(world.textures.user + file);
        // Only contents carried by the sets are allowed; "secret" would mean that a file from
        // outside was picked up.
        EXPECT_TRUE(content == "plain image" || content == "evil") << file << ": " << content;
    }
    // Names that are not one plain file name lose their image.
    const ZnBrushGroup& names = *world.library.groupAt(world.library.groupCount() - 1);
    // The last group comes from names.xml, the last case. All five brushes are there, so the
    // emptied names did not remove any.
    ASSERT_EQ(names.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(names.presetAt(i)->current().customBrushName.isEmpty()) << i;
    EXPECT_FALSE(names.presetAt(4)->current().customBrushName.isEmpty());
}

// An export replaces an archive as every save does: the old file keeps its
// permission bits, and a temporary left by a killed export is removed.
TEST(BrushSetArchive, AnExportOverAnArchiveKeepsItsModeAndClearsLeftovers)
{
    ArchiveWorld world;
    const int group = world.addSet(1);
    const std::string target = world.dir / "out/set.zip";
    writeText(target, "old");
    // Set explicitly, so the result does not depend on the umask of the test run.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    const std::string leftover = world.dir / "out/.set.zip.qmsave-AbC123";
    writeText(leftover, "killed");
    // Both times are one second after the start of 1970, which makes the leftover far older than
    // any export still running.
    struct timespec past[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), past, 0), 0);
    ASSERT_TRUE(world.library.exportGroup(group, path(target)));
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask leaves only the permission bits, since st_mode also holds the file type.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(zipNames(target), "set.xml\n");
    // The leftover is gone and the new export left no temporary of its own.
    EXPECT_EQ(treeBelow(world.dir / "out"), (std::set<std::string>{"", "/set.zip"}));
}
