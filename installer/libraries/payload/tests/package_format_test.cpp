#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "installer/libraries/payload/offset_field.h"
#include "installer/libraries/payload/tests/package_fixture.h"

using namespace payload;

namespace {

std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes)
        out += std::string{digits[b >> 4], digits[b & 15]};
    return out;
}

std::string pythonRead(const std::string& package, const char* marker, int* status)
{
    std::string output;
    *status = runCommand("/usr/bin/python3 " QM_PAYLOAD_SCRIPTS "/package_reader.py '" + package + "' '" + marker + "'",
                         &output);
    return output;
}

using PackageFormat = PackageFixture;

TEST_F(PackageFormat, IndependentReaderAgreesFieldByField)
{
    ASSERT_TRUE(writer.addGroup("app", "App", "", 0, 0));
    ASSERT_TRUE(writer.addGroup("bin", "bin", "app", 0100700, 0));
    ASSERT_TRUE(writer.addGroup("docs", "Docs", "", 0, 0));
    addSource("a.txt", "app", "alpha");
    addSource("b.txt", "app", "");
    addSource("tool", "bin", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((folder + "/src/tool").c_str(), 0755), 0);
    writer.setGroupText("app", "the application");
    writer.setCustomText("<req/>", 0);
    writePackage();

    int status = 0;
    const std::string output = pythonRead(package, "pAyLodE", &status);
    ASSERT_EQ(status, 0) << output;
    const std::vector<std::string> expected =
        sortedLines("trailer files=3 groups=3 total=15 custom=" + hex("<req/>") +
                    "\n"
                    "group name=app dir=App parent= files=2 total=5 mode=33261 text=the application\n"
                    "group name=bin dir=bin parent=app files=1 total=10 mode=33216 text=\n"
                    "group name=docs dir=Docs parent= files=0 total=0 mode=33261 text=\n"
                    "file name=a.txt group=app size=5 mode=644 source=src/a.txt data=" +
                    hex("alpha") +
                    "\n"
                    "file name=b.txt group=app size=0 mode=644 source=src/b.txt data=\n"
                    "file name=tool group=bin size=10 mode=755 source=src/tool data=" +
                    hex("#!/bin/sh\n") + "\n");
    EXPECT_EQ(sortedLines(output), expected);
}

TEST_F(PackageFormat, PackageOfTheIndependentWriterIsReadAndUnpacked)
{
    std::string output;
    ASSERT_EQ(runCommand("/usr/bin/python3 " QM_PAYLOAD_SCRIPTS "/package_writer.py '" + package + "' '" + folder +
                             "/stub.bin'",
                         &output),
              0);
    TPayload reader("pAyLodE");
    ASSERT_TRUE(reader.open(TStr(package.c_str())));
    EXPECT_EQ(reader.fileCount(), 3);
    EXPECT_EQ(reader.groupCount(), 3);
    EXPECT_EQ(reader.groupFileCount("deep"), 2);
    EXPECT_EQ(reader.groupFileCount("spare"), 0);
    EXPECT_STREQ(reader.customData().utf8(), "<requirements/>");
    const std::string target = folder + "/out";
    ASSERT_TRUE(reader.unpack("", TStr(target.c_str())));
    EXPECT_EQ(treeOf(target), (std::vector<std::string>{"Top", "Top/d1", "Top/d1/d2", "Top/d1/d2/one.txt",
                                                        "Top/d1/d2/tool.sh", "Top/readme"}));
    EXPECT_EQ(readBytes(target + "/Top/d1/d2/one.txt"), "first file\n");
    EXPECT_EQ(readBytes(target + "/Top/d1/d2/tool.sh"), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(readBytes(target + "/Top/readme"), "");
    struct stat status;
    ASSERT_EQ(::stat((target + "/Top/d1/d2/tool.sh").c_str(), &status), 0);
    EXPECT_TRUE(status.st_mode & S_IXUSR);
}

TEST_F(PackageFormat, TrailerAfterAppendedBytesIsFoundOnlyThroughThePatchedOffsetText)
{
    // payloadtool is the stub: its copy in front of the package carries the
    // trailer's offset in its offset text.
    writer.setStubName(QM_PAYLOADTOOL);
    addSource("a.txt", "app", "alpha");
    writePackage();
    ASSERT_EQ(::chmod(package.c_str(), 0755), 0);

    TPayload unpatched("pAyLodE");
    EXPECT_TRUE(unpatched.open(TStr(package.c_str())));  // trailer at the end

    writeBytes(package, readBytes(package) + "appended code signature");
    std::string output;
    EXPECT_EQ(runCommand("'" + package + "' list '" + package + "'", &output), 0);
    EXPECT_EQ(output.substr(0, output.find('\n')), "files 1 groups 1 bytes 5");
    // This test program's own text still ends in ":0".
    EXPECT_FALSE(unpatched.open(TStr(package.c_str())));
    EXPECT_EQ(unpatched.lastError(), kNoPackage);
}

TEST_F(PackageFormat, OffsetTextAcrossABlockBoundaryIsPatchedInPlace)
{
    const std::string text = ownOffsetText();
    std::string stub(65536 + 200, 'x');
    const std::size_t at = 65536 - 7;
    stub.replace(at, text.size(), text);
    writeBytes(folder + "/stub.bin", stub);
    addSource("a.txt", "app", "alpha");
    writePackage();
    const std::string written = readBytes(package);
    const std::string trailerAt = std::to_string(written.size() - format::kTrailerSize);
    const std::string patched = text.substr(0, text.size() - 1) + trailerAt;
    EXPECT_EQ(written.substr(at, patched.size()), patched);
    EXPECT_EQ(written.substr(0, at), stub.substr(0, at));
    EXPECT_EQ(written.substr(at + patched.size(), stub.size() - at - patched.size()), stub.substr(at + patched.size()));
}

TEST_F(PackageFormat, MarkerFieldHoldsSevenBytesAndItsTerminator)
{
    TPayload seven("ABCDEFG");
    seven.setStubName("stub.bin");
    seven.setStubSearchPath(TStr(folder.c_str()));
    ASSERT_TRUE(seven.write(TStr(package.c_str())));
    const std::string written = readBytes(package);
    EXPECT_EQ(written.substr(written.size() - format::kTrailerSize, 8), std::string("ABCDEFG\0", 8));
    EXPECT_TRUE(TPayload("ABCDEFG").open(TStr(package.c_str())));
    TPayload other("pAyLodE");
    EXPECT_FALSE(other.open(TStr(package.c_str())));
    EXPECT_EQ(other.lastError(), kNoPackage);

    TPayload nine("ABCDEFGHI");
    nine.setStubName("stub.bin");
    nine.setStubSearchPath(TStr(folder.c_str()));
    ASSERT_TRUE(nine.write(TStr(package.c_str())));
    const std::string long_ = readBytes(package);
    EXPECT_EQ(long_.substr(long_.size() - format::kTrailerSize, 8), "ABCDEFGH");
    EXPECT_FALSE(nine.open(TStr(package.c_str())));  // no terminator in the field
}

TEST_F(PackageFormat, NamesOfTwentyNineBytesAreStoredAndLongerOnesNot)
{
    const std::string fits(29, 'n');
    const std::string tooLong(30, 'l');
    addSource(fits, "app", "1");
    addSource(tooLong, "app", "2");
    writePackage();
    int status = 0;
    const std::string output = pythonRead(package, "pAyLodE", &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("file name=" + fits + " group=app"), std::string::npos);
    EXPECT_NE(output.find("file name= group=app"), std::string::npos);
}

TEST_F(PackageFormat, WriterRefusals)
{
    struct Case {
        const char* name;
        void (*prepare)(TPayload&);
        const char* message;
    } cases[] = {
        {"group name too long", [](TPayload& p) { p.addFile("a", "src/a", "a-group-name-of-thirty-bytes-x", 0); },
         "File contains invalid group name: \n"},
        {"missing stub", [](TPayload& p) { p.setStubName("nowhere.bin"); },
         "Could not find stub file: nowhere.bin in path "},
        {"missing source", [](TPayload& p) { p.addFile("gone", "src/gone", "app", 0); },
         "Could not find payload file: src/gone\n"},
        {"source outside", [](TPayload& p) { p.addFile("up", "../up", "app", 0); }, "leads outside its folder"},
    };
    writeBytes(folder + "/src/a", "a");
    for (const Case& c : cases) {
        TPayload p("pAyLodE");
        p.setStubName("stub.bin");
        p.setStubSearchPath(TStr(folder.c_str()));
        c.prepare(p);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(p.write(TStr(package.c_str()))) << c.name;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.lastError(), kLogged) << c.name;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.name << ": " << log;
    }
    EXPECT_TRUE(writer.addGroup("g", "", "", 0, 0));
    EXPECT_FALSE(writer.addGroup("g", "", "", 0, 0));
    EXPECT_EQ(writer.lastError(), kAlreadyExists);
    EXPECT_TRUE(writer.addFile("f", "", "g", 0));
    EXPECT_FALSE(writer.addFile("f", "", "", 0));
    EXPECT_EQ(writer.lastError(), kAlreadyExists);
}

// payloadtool write leaves nothing but its output, and a failed write
// leaves the old output as it was.
TEST_F(PackageFormat, PayloadtoolWriteLeavesOnlyItsOutput)
{
    addSource("a.txt", "app", "alpha");
    const std::string out = folder + "/out";
    ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
    const std::string good = folder + "/good.txt", bad = folder + "/bad.txt";
    const std::string common = "stub\tstub.bin\nsearch\t" + folder + "\ngroup\tapp\tApp\t\n";
    writeBytes(good, common + "file\ta.txt\tsrc/a.txt\tapp\n");
    writeBytes(bad, common + "file\tgone\tsrc/gone\tapp\n");
    const std::string tool = "'" QM_PAYLOADTOOL "' write '" + out + "/setup' ";
    std::string output;

    ASSERT_EQ(runCommand(tool + "'" + good + "' 2>&1", &output), 0) << output;
    EXPECT_EQ(treeOf(out), std::vector<std::string>{"setup"});
    const std::string written = readBytes(out + "/setup");
    TPayload reader("pAyLodE");
    EXPECT_TRUE(reader.open(TStr((out + "/setup").c_str())));

    EXPECT_NE(runCommand(tool + "'" + bad + "' 2>&1", &output), 0) << output;
    EXPECT_EQ(treeOf(out), std::vector<std::string>{"setup"});
    EXPECT_EQ(readBytes(out + "/setup"), written);
}

TEST_F(PackageFormat, CustomAreaIsRewrittenInPlaceWhenItFits)
{
    writer.setCustomText("old text", 16);
    writePackage();
    TPayload editor("pAyLodE");
    editor.setCustomText("new", 0);
    ASSERT_TRUE(editor.writeCustomData(TStr(package.c_str())));
    TPayload reader("pAyLodE");
    ASSERT_TRUE(reader.open(TStr(package.c_str())));
    EXPECT_STREQ(reader.customData().utf8(), "new text");
    editor.setCustomText("far too long for sixteen", 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(editor.writeCustomData(TStr(package.c_str())));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "File custom data area is too small\n");
}

// Each case damages one field of a valid package; opening must refuse it
// before reading or allocating by that field.
TEST_F(PackageFormat, DamagedDirectoriesAreRefused)
{
    addSource("a.txt", "app", "alpha");
    writePackage();
    const std::string good = readBytes(package);
    const std::size_t trailerAt = good.size() - format::kTrailerSize;
    struct Case {
        const char* name;
        std::size_t offset;
        std::int32_t value;
    } cases[] = {
        {"directory larger than the file", trailerAt + format::trailer::kDirectorySize, 0x7FFFFFFF},
        {"negative directory", trailerAt + format::trailer::kDirectorySize, -1},
        {"file count beyond the directory", trailerAt + format::trailer::kFileCount, 0x1000000},
        {"negative group count", trailerAt + format::trailer::kGroupCount, -5},
        {"custom area beyond the directory", trailerAt + format::trailer::kCustomSize, 0x7FFFFFFF},
        {"group outside the directory", trailerAt + format::trailer::kGroupsOffset, -0x7FFFFFF0},
        {"data beyond the package", trailerAt - 872 - 352 + format::file::kDataSize, 0x7FFFFFFF},
        {"negative data offset", trailerAt - 872 - 352 + format::file::kDataOffset, -4},
        {"file chain outside", trailerAt - 872 + format::group::kFirstFile, 0x40000000},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        format::putI32(reinterpret_cast<std::uint8_t*>(&bytes[0]), int(c.offset), c.value);
        writeBytes(package, bytes);
        TPayload reader("pAyLodE");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(reader.open(TStr(package.c_str()))) << c.name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(reader.lastError(), kLogged) << c.name;
        EXPECT_FALSE(reader.isOpen());
        EXPECT_EQ(reader.fileCount(), 0);
    }
}

}  // namespace
