#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "installer/libraries/payload/tests/package_fixture.h"

using namespace payload;

namespace {

// Three groups: app (App), bin below it (App/bin) and an empty docs (Docs).
class Unpack : public PackageFixture {
protected:
    void SetUp() override
    {
        PackageFixture::SetUp();
        ASSERT_TRUE(writer.addGroup("app", "App", "", 0, 0));
        ASSERT_TRUE(writer.addGroup("bin", "bin", "app", 0, 0));
        ASSERT_TRUE(writer.addGroup("docs", "Docs", "", 0, 0));
        addSource("a.txt", "app", std::string(3000, 'a'));
        addSource("empty", "app", "");
        addSource("tool", "bin", "#!/bin/sh\n");
        ASSERT_EQ(::chmod((folder + "/src/tool").c_str(), 0755), 0);
        target = folder + "/box/target";
        ::mkdir((folder + "/box").c_str(), 0755);
        ::mkdir(target.c_str(), 0755);
    }

    void openReader()
    {
        writePackage();
        ASSERT_TRUE(reader.open(TStr(package.c_str())));
    }

    bool unpack(const char* name) { return reader.unpack(name, TStr(target.c_str())); }
    std::vector<std::string> unpacked() { return treeOf(target); }

    std::string target;
    TPayload reader{"pAyLodE"};
};

TEST_F(Unpack, OneFileByNameWritesOnlyItInItsGroupChain)
{
    openReader();
    EXPECT_TRUE(unpack("tool"));
    EXPECT_EQ(unpacked(), (std::vector<std::string>{"App", "App/bin", "App/bin/tool"}));
    struct stat status;
    ASSERT_EQ(::stat((target + "/App/bin/tool").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
}

TEST_F(Unpack, WholePackageEqualsTheSourceTree)
{
    ASSERT_TRUE(writer.addGroup("top", "", "", 0, 0));
    ASSERT_EQ(::mkdir((folder + "/src/sub").c_str(), 0755), 0);
    writeBytes(folder + "/src/sub/x", "x");
    ASSERT_TRUE(writer.addFile("x", "src/sub/x", "app", 0));
    openReader();
    EXPECT_TRUE(unpack(""));
    std::string output;
    // The source tree as it would be unpacked: files of app in App, of bin in
    // App/bin; the groups without files add no folder.
    const std::string expected = folder + "/expected";
    ASSERT_EQ(
        runCommand("mkdir -p '" + expected + "/App/bin' && cp -p '" + folder + "/src/a.txt' '" + folder +
                       "/src/empty' '" + folder + "/src/sub/x' '" + expected + "/App/' && cp -p '" + folder +
                       "/src/tool' '" + expected + "/App/bin/' && diff -r '" + expected + "' '" + target + "' 2>&1",
                   &output),
        0)
        << output;
    EXPECT_EQ(readBytes(target + "/App/empty"), "");
    EXPECT_EQ(reader.size("", 1), 3011);
    EXPECT_EQ(reader.size("", 1024), 2);
    EXPECT_EQ(reader.size("app", 1), 3001);
    EXPECT_EQ(reader.size("tool", 1), 10);
    EXPECT_EQ(reader.size("nothing", 1), 0);
}

TEST_F(Unpack, GroupWithAMissingParentGoesBelowThePathBuiltSoFar)
{
    ASSERT_TRUE(writer.addGroup("orphan", "Orphan", "ghost", 0, 0));
    addSource("lost", "orphan", "l");
    openReader();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(unpack("orphan"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Payload group does not exist :ghost\n");
    EXPECT_EQ(unpacked(), (std::vector<std::string>{"lost"}));
}

TEST_F(Unpack, RemovalTakesOnlyWhatThisObjectCreated)
{
    openReader();
    ASSERT_EQ(::mkdir((target + "/App").c_str(), 0755), 0);
    writeBytes(target + "/App/a.txt", "older file");

    TPayload fresh("pAyLodE");
    ASSERT_TRUE(fresh.open(TStr(package.c_str())));
    EXPECT_TRUE(fresh.removeUnpacked("", TStr(target.c_str())));
    EXPECT_EQ(unpacked(), (std::vector<std::string>{"App", "App/a.txt"}));

    EXPECT_TRUE(unpack(""));
    EXPECT_EQ(readBytes(target + "/App/a.txt"), std::string(3000, 'a'));  // overwritten
    EXPECT_TRUE(reader.removeUnpacked("", TStr()));                       // the last target again
    EXPECT_EQ(unpacked(), (std::vector<std::string>{"App", "App/a.txt"}));
}

TEST_F(Unpack, ReadsCountsAndErrors)
{
    EXPECT_FALSE(reader.unpack("", TStr(target.c_str())));
    EXPECT_EQ(reader.lastError(), kNotOpen);
    openReader();
    EXPECT_FALSE(reader.readFile("nothing").isValid());
    EXPECT_FALSE(reader.readFile("empty").isValid());
    const TPayloadBuffer tool = reader.readFile("tool");
    ASSERT_TRUE(tool.isValid());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tool.data()), tool.length()), "#!/bin/sh\n");
    EXPECT_FALSE(unpack("nothing"));
    EXPECT_EQ(reader.lastError(), kNoSuchGroup);
    EXPECT_EQ(reader.groupFileCount("app"), 2);
    EXPECT_EQ(reader.groupFileCount("docs"), 0);
}

TEST_F(Unpack, EmptyTargetMeansANewPrivateFolder)
{
    openReader();
    EXPECT_TRUE(reader.unpack("a.txt", TStr()));
    const std::string made = reader.lastTargetDirectory().utf8();
    ASSERT_FALSE(made.empty());
    struct stat status;
    ASSERT_EQ(::stat(made.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(made.rfind(std::getenv("TMPDIR"), 0), 0u);
    EXPECT_TRUE(reader.unpack("tool", TStr()));
    EXPECT_EQ(treeOf(made), (std::vector<std::string>{"App", "App/a.txt", "App/bin", "App/bin/tool"}));
}

TEST_F(Unpack, ProgressReportsEachFile)
{
    openReader();
    static std::vector<std::string> lines;
    lines.clear();
    reader.setProgressCallback([](void* object, int level, const char* format, va_list args) {
        EXPECT_NE(object, nullptr);
        EXPECT_EQ(level, 0);
        char line[600];
        std::vsnprintf(line, sizeof line, format, args);
        lines.push_back(line);
    });
    EXPECT_TRUE(unpack("tool"));
    std::string shown = target;  // paths inside the library use backslashes
    std::replace(shown.begin(), shown.end(), '/', '\\');
    EXPECT_EQ(lines, (std::vector<std::string>{"filename tail:tool",
                                               "payload unpacking file: src/tool to " + shown + "\\App\\bin\\tool"}));
}

// Names from a damaged or hostile package never lead outside the target.
TEST_F(Unpack, NamesLeadingOutsideTheTargetAreRefused)
{
    writePackage();
    const std::string good = readBytes(package);
    struct Case {
        const char* name;
        const char* record;
        int offset;
        const char* text;
        const char* message;
    } cases[] = {
        {"parent folder", "app", format::group::kDirectory, "..\\..\\up", "leads outside the target"},
        {"slash parent folder", "app", format::group::kDirectory, "x/../../up", "leads outside the target"},
        {"absolute", "app", format::group::kDirectory, "/tmp/abs", "leads outside the target"},
        {"drive letter", "app", format::group::kDirectory, "C:\\win", "leads outside the target"},
        {"parent name", "bin", format::group::kParent, "..", "leads outside the target"},
        {"source path", "a.txt", format::file::kSourcePath, "../../a.txt", "leads outside the target"},
        {"source name", "a.txt", format::file::kSourcePath, "src\\..", "leads outside the target"},
        {"cycle", "app", format::group::kParent, "bin", "too deep or cyclic"},
        {"missing group", "a.txt", format::file::kGroup, "nogroup", "names a missing group: nogroup"},
    };
    for (const Case& c : cases) {
        writeBytes(package, good);
        patchField(
            c.record,
            std::string(c.record).find('.') != std::string::npos ? format::kFileRecordSize : format::kGroupRecordSize,
            c.offset, c.text);
        TPayload hostile("pAyLodE");
        ASSERT_TRUE(hostile.open(TStr(package.c_str()))) << c.name;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(hostile.unpack("", TStr(target.c_str()))) << c.name;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.message), std::string::npos) << c.name << ": " << log;
        for (const std::string& path : treeOf(folder + "/box"))
            EXPECT_EQ(path.rfind("target", 0), 0u) << c.name << ": " << path;
        EXPECT_FALSE(fileExists(target + "/a.txt")) << c.name;
        hostile.removeUnpacked("", TStr());
        runCommand("rm -rf '" + target + "' && mkdir '" + target + "'", nullptr);
    }
}

// Links that are already in the target are replaced or refused, never
// followed: no unpack writes outside the target through them.
TEST_F(Unpack, LinksAlreadyInTheTargetAreNotFollowed)
{
    openReader();
    const std::string outside = folder + "/outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
    writeBytes(outside + "/a.txt", "keep");
    const struct {
        const char* name;
        const char* link;  // below the target
        const char* to;    // below the outside folder
        bool unpacks;      // the whole unpack succeeds
    } cases[] = {
        {"link at the file", "App/a.txt", "/a.txt", true},
        {"linked group folder", "App", "", false},
        {"linked folder below", "App/bin", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runCommand("rm -rf '" + target + "' && mkdir -p '" + target + "/App'", nullptr);
        ::rmdir((target + "/" + c.link).c_str());
        ASSERT_EQ(::symlink((outside + c.to).c_str(), (target + "/" + c.link).c_str()), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(unpack(""), c.unpacks);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(treeOf(outside), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(readBytes(outside + "/a.txt"), "keep");
        if (c.unpacks) {
            struct stat status;
            ASSERT_EQ(::lstat((target + "/App/a.txt").c_str(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(readBytes(target + "/App/a.txt"), std::string(3000, 'a'));
        }
    }
}

// A file that cannot be written fails the unpack, in the library and in
// payloadtool; the other files are still written.
TEST_F(Unpack, AFileThatCannotBeWrittenFailsTheUnpack)
{
    openReader();
    ASSERT_EQ(::mkdir((target + "/App").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((target + "/App/a.txt").c_str(), 0755), 0);  // a folder in the file's place
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(unpack(""));
    EXPECT_NE(reader.lastError(), kOk);
    EXPECT_FALSE(unpack("a.txt"));
    EXPECT_FALSE(unpack("app"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Could not write output file"), std::string::npos);
    EXPECT_EQ(unpacked(), (std::vector<std::string>{"App", "App/a.txt", "App/bin", "App/bin/tool", "App/empty"}));
    EXPECT_TRUE(unpack("tool"));

    std::string output;
    EXPECT_NE(runCommand("'" QM_PAYLOADTOOL "' unpack '" + package + "' '" + target + "' 2>&1", &output), 0) << output;
    EXPECT_EQ(runCommand("'" QM_PAYLOADTOOL "' unpack '" + package + "' '" + target + "' tool 2>&1", &output), 0)
        << output;
}

}  // namespace
