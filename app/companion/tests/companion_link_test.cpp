// Finding the companion through the registry, the private copy folder and
// its names, its removal, and the start with its pause on the test clock.
#include "app/companion/companion_link.h"
#include "app/testing/private_environment.h"
#include "foundation/core/program_clock.h"
#include "foundation/files/process_manager.h"
#include "platform/os/registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <regex>
#include <thread>

namespace {

using namespace w32;

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(CompanionVersion, NewestInTheAcceptedRange)
{
    struct {
        std::vector<kyString::IString> names;
        const char* expected;
    } cases[] = {
        {{u"3.0", u"4.0", u"5.5"}, "5.5"},
        {{u"100", u"120"}, ""},
        {{u"5.5", u"5.50", u"4.1"}, "5.5"},
        {{u"beta", u"4.0"}, "4.0"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(newestCompanionVersion(c.names)), c.expected);
}

// Records the argument vectors it is asked to start.
class RecordingProcesses : public kyOS::ProcessManager {
public:
    kyUtil::Error start(const Arguments& arguments, const kyOS::Filename&) override
    {
        std::vector<std::string> argv;
        for (const kyString::IString& argument : arguments)
            argv.push_back(argument.asUTF8());
        started.push_back(argv);
        return kyUtil::Error(starts ? 0 : 2);
    }
    RunResult runInJob(const Arguments&, const kyOS::Filename&) override { return RunResult(); }

    std::vector<std::vector<std::string>> started;
    bool starts = true;
};

class CompanionLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_machine = env.root() + "/machine.reg";
        registry::mapMachineStore(m_machine, true);
    }
    void TearDown() override { registry::mapMachineStore("", false); }

    // A version key with its install folder, and the program inside it.
    std::string install(const char16_t* version, const std::string& name)
    {
        std::string folder = env.root() + "/" + name;
        ::mkdir(folder.c_str(), 0700);
        ::mkdir((folder + "/bin").c_str(), 0700);
        std::ofstream(folder + "/bin/QuillmarchDraftwell") << "#!/bin/sh\n";
        std::u16string key =
            std::u16string(u"SOFTWARE\\Varnholt\\QuillmarchDraftwell\\") + version + u"\\QuillmarchDraftwell-1:409";
        HKEY handle = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            0);
        std::u16string text = kyString::IString(folder.c_str(), kyString::UTF8Encoding).c_str();
        RegSetValueExW(handle, u"Installation Location", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       DWORD(text.size() * 2 + 2));
        RegCloseKey(handle);
        return folder + "/bin/QuillmarchDraftwell";
    }

    PrivateEnvironment env;
    std::string m_machine;
};

TEST_F(CompanionLink, RegistryGivesTheNewestInstalledVersion)
{
    ZnCompanionLink link;
    EXPECT_FALSE(link.isCompanionInstalled());
    install(u"3.0", "old");
    std::string chosen = install(u"5.5", "new");
    install(u"4.0", "middle");
    install(u"120", "future");
    EXPECT_EQ(utf8(link.companionPath()), chosen);
    EXPECT_TRUE(link.isCompanionInstalled());
    ::unlink(chosen.c_str());
    EXPECT_FALSE(link.isCompanionInstalled());
}

TEST_F(CompanionLink, CopyNamesLieInAPrivateFolderOfTheRuntimeFolder)
{
    ZnCompanionLink link;
    std::string untitled = utf8(link.makeTemporaryCopyPath(u""));
    std::string folder = utf8(link.temporaryFolder());
    EXPECT_EQ(folder.rfind(env.root() + "/runtime/quillmarch/", 0), 0u) << folder;
    struct stat info;
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::regex form(folder + "/[0-9a-f]{8}-[0-9a-f]{8}-[0-9a-f]{8}-[0-9a-f]{8}\\.aicd_dcia\\._\\.tiff");
    EXPECT_TRUE(std::regex_match(untitled, form)) << untitled;
    std::string titled = utf8(link.makeTemporaryCopyPath(u"/pictures/cat.tif"));
    EXPECT_EQ(titled.substr(titled.size() - 19), ".aicd_dcia.cat.tiff");
    EXPECT_NE(utf8(link.makeTemporaryCopyPath(u"")), untitled);
}

TEST_F(CompanionLink, FileInPlaceOfTheRuntimeFolderGivesNoFolder)
{
    ::rmdir((env.root() + "/runtime/quillmarch").c_str());
    std::ofstream(env.root() + "/runtime/quillmarch") << "squatter";
    ZnCompanionLink link;
    EXPECT_TRUE(link.temporaryFolder().isEmpty());
}

TEST_F(CompanionLink, RemovalTakesTheFolderButFollowsNoLink)
{
    ZnCompanionLink link;
    std::string folder = utf8(link.temporaryFolder());
    std::string outside = env.root() + "/keep.txt";
    std::ofstream(outside) << "keep";
    std::ofstream(folder + "/copy.tiff") << "copy";
    ::mkdir((folder + "/inner").c_str(), 0700);
    std::ofstream(folder + "/inner/more.tiff") << "more";
    ASSERT_EQ(::symlink(outside.c_str(), (folder + "/link").c_str()), 0);
    ASSERT_EQ(::symlink(env.root().c_str(), (folder + "/inner/up").c_str()), 0);
    EXPECT_TRUE(link.removeTemporaryCopies());
    struct stat info;
    EXPECT_NE(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(::stat(outside.c_str(), &info), 0);
    EXPECT_FALSE(link.removeTemporaryCopies());
}

TEST_F(CompanionLink, LaunchPassesTheCopyAndHostThenPausesOnTheProgramClock)
{
    RecordingProcesses processes;
    ASSERT_TRUE(kyOS::ProcessManager::install(&processes));
    kyOS::ScopedManualClock clock;
    std::string program = install(u"5.5", "new");
    ZnCompanionLink link;

    int result = 99;
    std::thread launching([&] { result = link.launch(u"/tmp/x.tiff"); });
    while (clock.clock().sleeperCount() == 0)
        std::this_thread::yield();
    EXPECT_EQ(result, 99);
    clock.advanceMilliseconds(4999);
    EXPECT_EQ(clock.clock().sleeperCount(), 1);
    clock.advanceMilliseconds(1);
    launching.join();
    EXPECT_EQ(result, 0);

    // Without a file only the host arguments follow; a failed start
    // returns at once, without the pause.
    processes.starts = false;
    EXPECT_EQ(link.launch(u""), -1);
    ASSERT_EQ(processes.started.size(), 2u);
    EXPECT_EQ(processes.started[0], (std::vector<std::string>{program, "/tmp/x.tiff", "-host", "QuillmarchPlenum"}));
    EXPECT_EQ(processes.started[1], (std::vector<std::string>{program, "-host", "QuillmarchPlenum"}));
}

TEST_F(CompanionLink, LaunchWithoutTheCompanionFails) { EXPECT_EQ(ZnCompanionLink().launch(u"/tmp/x.tiff"), -1); }

}  // namespace
