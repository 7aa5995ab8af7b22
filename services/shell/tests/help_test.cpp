/*
 * Checks which file the help hands to the desktop for a given language, and when it says that a
 * document can be shown. The fixture replaces the launcher's runner, so commands are recorded and
 * nothing is started. Each fixture test first installs a language and then calls the shared help
 * object, whose paths are expected below the folder of the test program.
 */
#include "services/shell/help.h"

#include "platform/os/launcher.h"
#include "platform/w32/core/process.h"
#include "services/resources/locale_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

// Installs itself as the locale manager for its own lifetime, so it has to exist before the help
// is asked and two of them must not overlap. The language under test is given as the stored one;
// the default is 0.
class FixedLanguage : public kyLocaleManager {
public:
    explicit FixedLanguage(w32::LANGID id) : m_id(id) { setInstance(this); }
    ~FixedLanguage() override { setInstance(nullptr); }
    bool useResourceDll(const kyString::IString&) override { return false; }
    w32::LANGID defaultLanguageId() override { return 0; }
    w32::LANGID storedLanguageId() override { return m_id; }
    void storeLanguageId(w32::LANGID) override {}
    kyString::IString resourceFolder() override { return kyString::IString(); }
    void useBuiltInResources() override {}

private:
    w32::LANGID m_id;
};

// Records what the help hands to the desktop; xdg-mime knows no program.
class HelpTest : public ::testing::Test {
protected:
    HelpTest()
    {
        char16_t program[4096] = {};
        w32::GetModuleFileNameW(nullptr, program, 4096);
        folder = utf8(kyString::IString(program));
        // Cuts the name from the last slash on: "/build/bin/tests" becomes "/build/bin".
        folder.resize(folder.rfind('/'));
        // The runner holds a pointer to this fixture, so the destructor has to take it out again.
        w32::launcher::replaceRunner([this](const std::vector<std::string>& argv, std::string* output) {
            runs.push_back(argv);
            if (output)
                output->clear();
            // Opening succeeds while any other command fails with empty output, which is how a
            // desktop without a PDF program looks.
            return argv[0] == "xdg-open";
        });
    }
    ~HelpTest() override { w32::launcher::replaceRunner(nullptr); }

    std::string folder;
    std::vector<std::vector<std::string>> runs;
};

TEST_F(HelpTest, ALanguageWithoutAHelpFolderGetsTheCommonOne)
{
    // There is no folder for 0x0407, so the common Help/Help serves. For 0x040C the folder name
    // ends in the id's four hexadecimal digits, Help040C.
    FixedLanguage german(0x0407);
    kyHelp::instance()->showIndex();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"xdg-open", folder + "/Help/Help/index.html"}));
    EXPECT_EQ(utf8(kyHelp::instance()->documentPath(u"guide")), folder + "/Help/Help/guide.pdf");
}

TEST_F(HelpTest, ALanguageWithAHelpFolderUsesItForWhatItHas)
{
    FixedLanguage french(0x040C);
    kyHelp::instance()->showTopic(u"brushes");
    ASSERT_EQ(runs.size(), 1u);
    // The topic does not show in the path: the language's index page opens.
    EXPECT_EQ(runs[0].at(1), folder + "/Help/Help040C/index.html");
    EXPECT_EQ(utf8(kyHelp::instance()->documentPath(u"guide")), folder + "/Help/Help040C/guide.pdf");
    // The fallback works file by file: a document that the language folder lacks is looked for in
    // the common folder, even though the folder itself exists.
    EXPECT_EQ(utf8(kyHelp::instance()->documentPath(u"missing")), folder + "/Help/Help/missing.pdf");
    kyHelp::instance()->showDocument(u"guide");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].at(1), folder + "/Help/Help040C/guide.pdf");
}

TEST_F(HelpTest, DocumentsNeedAPdfProgramOnlyBeforeWindows8)
{
    FixedLanguage french(0x040C);
    // The answer is yes although the runner reports no PDF program; without the older version
    // number set, that is not held against the document.
    EXPECT_TRUE(kyHelp::instance()->canShowDocument(u"guide"));
}

TEST_F(HelpTest, WithoutAPdfProgramAnOldSystemCannotShowDocuments)
{
    ::setenv("QM_W32_VERSION", "6.1", 1);
    FixedLanguage french(0x040C);
    EXPECT_FALSE(kyHelp::instance()->canShowDocument(u"guide"));
    // A missing file is left to the shell.
    EXPECT_TRUE(kyHelp::instance()->canShowDocument(u"missing"));
}

TEST(HelpBase, DocumentsAreTheirOwnPathsAndAlwaysShowable)
{
    struct Bare : kyHelp {
        void showTopic(const kyString::IString&) override {}
        void showHelpIndex() override {}
        void showDocument(const kyString::IString&) override {}
    } bare;
    // The base class hands the name back unchanged, with no folder and no extension.
    EXPECT_EQ(utf8(bare.documentPath(u"guide")), "guide");
    EXPECT_TRUE(bare.canShowDocument(u"guide"));
}

}  // namespace
