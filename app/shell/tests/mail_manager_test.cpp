// Sending the sketch: the temporary copy and its name, the xdg-email call,
// and the message when there is no mail client.
#include "app/shell/mail_manager.h"
#include "app/shell/shell_host.h"
#include "app/testing/private_environment.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>

namespace {

// Stands in for the open document. path and snapshot are what the attachment's name is made from,
// saves is the answer given for a copy, and saved lists the requested targets, so an empty list
// proves that no copy was asked for.
class FakeDocument : public ZnMailDocument {
public:
    kyString::IString filePath() const override { return path; }
    bool isSnapshot() const override { return snapshot; }
    bool saveCopyTo(const kyString::IString& target) override
    {
        saved.push_back(target.asUTF8());
        // The target is created even with saves false, so the failure test has a file on disk and
        // only the returned value tells of the failure.
        std::ofstream(target.asUTF8()) << "picture";
        return saves;
    }

    kyString::IString path;
    bool snapshot = false;
    bool saves = true;
    std::vector<std::string> saved;
};

// An options dialog already answered: ok is OK or Cancel. An empty savedPath() leads the manager
// to ask the document for a copy; a given path takes the place of that copy.
class FakeOptions : public ZnSendMailOptions {
public:
    FakeOptions(bool ok, const char16_t* ext, const char16_t* file) : m_ok(ok), m_ext(ext), m_file(file) {}
    bool run() override { return m_ok; }
    kyString::IString extension() const override { return m_ext; }
    kyString::IString savedPath() const override { return m_file; }

private:
    bool m_ok;
    kyString::IString m_ext, m_file;
};

// A private home, a PATH with a fake xdg-email that logs its arguments (or
// none), and message boxes answered and recorded.
class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PATH will name this folder alone, and it stays empty until installFakeMailClient() runs,
        // so a mail client installed on the machine is not found.
        m_bin = env.root() + "/bin";
        ::mkdir(m_bin.c_str(), 0700);
        m_log = env.root() + "/xdg-email.log";
        // Copied before setenv() changes the variables, since the pointers getenv() returns may
        // not survive that.
        m_savedPath = ::getenv("PATH") ? ::getenv("PATH") : "";
        m_savedTemp = ::getenv("TMPDIR") ? ::getenv("TMPDIR") : "";
        ::setenv("PATH", m_bin.c_str(), 1);
        ::setenv("TMPDIR", env.root().c_str(), 1);
        ZnShellHost& host = ZnShellHost::installed();
        host.document = &document;
        host.hasMainWindowController = true;
        // Runs when the dialog is made, so optionsOk and optionsFile can be changed between two
        // sends of one test.
        host.makeOptionsDialog = [this] { return std::make_unique<FakeOptions>(optionsOk, u"png", optionsFile); };
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            messages.push_back(question.text);
            return 1;  // IDOK
        });
    }
    void TearDown() override
    {
        w32test::answerMessageBoxes(nullptr);
        // This needs env's folder, which still exists here: members are destroyed only after
        // TearDown() has returned.
        ZnWinMailManager::install().removeTempFolder();
        // A fresh host drops the pointer to document and the factory that captured this, both of
        // which end with the fixture.
        ZnShellHost::installed() = ZnShellHost();
        // The next test's private folder is made under the temporary folder
        // this one had, which its end removes.
        ::setenv("PATH", m_savedPath.c_str(), 1);
        if (m_savedTemp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_savedTemp.c_str(), 1);
    }

    void installFakeMailClient()
    {
        std::string tool = m_bin + "/xdg-email";
        // The script names /bin/sh in full and needs only shell built-ins, so it runs under the
        // narrowed PATH. It appends one line per argument, which is why two sends leave four
        // lines.
        std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_log << "'; done\n";
        ::chmod(tool.c_str(), 0700);
    }

    std::string mailLog() const
    {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PrivateEnvironment env;
    FakeDocument document;
    bool optionsOk = true;
    const char16_t* optionsFile = u"";
    std::vector<std::u16string> messages;
    std::string m_bin, m_log, m_savedPath, m_savedTemp;
};

TEST_F(MailTest, WithoutXdgEmailTheMessageCarriesOnlyTheHelpSentence)
{
    EXPECT_FALSE(ZnWinMailManager::install().sendSketch());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"Unable to send the current sketch.\r\n\r\nFor assistance, refer to the online help.");
}

TEST_F(MailTest, UntitledSketchGoesFromOneReusedFolder)
{
    installFakeMailClient();
    ZnMailManager& mail = ZnWinMailManager::install();
    ASSERT_TRUE(mail.sendSketch());
    std::string folder = mail.tempFolder().asUTF8();
    ASSERT_TRUE(mail.sendSketch());
    EXPECT_EQ(mail.tempFolder().asUTF8(), folder);
    // rfind() from position 0 can match only at the very start, so 0 means that the folder lies
    // under the root given as TMPDIR.
    EXPECT_EQ(folder.rfind(env.root(), 0), 0u);
    const std::string file = folder + "/Sketch.png";
    EXPECT_EQ(mailLog(), "--attach\n" + file + "\n--attach\n" + file + "\n");
    EXPECT_TRUE(messages.empty());

    mail.removeTempFolder();
    struct stat info;
    EXPECT_NE(::stat(folder.c_str(), &info), 0);
}

TEST_F(MailTest, AttachmentNamesComeFromTheDocumentInUtf8)
{
    installFakeMailClient();
    struct {
        const char* path;
        bool snapshot;
        const char* expected;
    } cases[] = {
        {"/pictures/café.tif", false, "café.png"},
        {"", true, "Snapshot.png"},
    };
    // The script only appends, so the log is removed before each send. The first case keeps the
    // stem and swaps tif for the png the options give; the second has no path and is named as a
    // snapshot.
    for (const auto& c : cases) {
        document.path = kyString::IString(c.path, kyString::UTF8Encoding);
        document.snapshot = c.snapshot;
        ::unlink(m_log.c_str());
        ASSERT_TRUE(ZnWinMailManager::install().sendSketch());
        std::string expected = ZnWinMailManager::install().tempFolder().asUTF8() + std::string("/") + c.expected;
        EXPECT_EQ(mailLog(), "--attach\n" + expected + "\n");
    }
}

TEST_F(MailTest, OptionsDialogDecidesFormatAndMayHaveSavedTheFile)
{
    installFakeMailClient();
    optionsOk = false;
    EXPECT_FALSE(ZnWinMailManager::install().sendSketch());
    EXPECT_TRUE(document.saved.empty());

    optionsOk = true;
    // Nothing in the test creates this file, and the path is still handed to xdg-email unchanged.
    optionsFile = u"/already/saved.png";
    EXPECT_TRUE(ZnWinMailManager::install().sendSketch());
    EXPECT_TRUE(document.saved.empty());
    EXPECT_EQ(mailLog(), "--attach\n/already/saved.png\n");
}

TEST_F(MailTest, AFileTheOptionsWroteIsMovedOutBeforeTheyGo)
{
    installFakeMailClient();
    const std::string elsewhere = env.root() + "/options";
    ::mkdir(elsewhere.c_str(), 0700);
    const std::string written = elsewhere + "/Sketch.png";
    std::ofstream(written) << "written for the size";
    const kyString::IString writtenPath(written.c_str(), kyString::UTF8Encoding);
    // optionsFile is a bare pointer into writtenPath, which therefore has to live until
    // sendSketch() returns.
    optionsFile = writtenPath.c_str();
    ZnMailManager& mail = ZnWinMailManager::install();
    ASSERT_TRUE(mail.sendSketch());
    const std::string mailed = mail.tempFolder().asUTF8() + std::string("/Sketch.png");
    EXPECT_EQ(mailLog(), "--attach\n" + mailed + "\n");
    EXPECT_TRUE(document.saved.empty());
    std::ifstream in(mailed);
    std::string text;
    std::getline(in, text);
    // The old text shows that the file itself was moved; a new copy from the document would read
    // "picture".
    EXPECT_EQ(text, "written for the size");
    struct stat info;
    EXPECT_NE(::stat(written.c_str(), &info), 0);
}

TEST_F(MailTest, FailedTemporaryCopyIsReported)
{
    installFakeMailClient();
    document.saves = false;
    EXPECT_FALSE(ZnWinMailManager::install().sendSketch());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              u"Unable to send the current sketch.\r\n\r\nCouldn't save the image to a temporary "
              u"file.\n\nFor assistance, refer to the online help.");
}

TEST_F(MailTest, SendingNeedsADocumentAndAMainWindow)
{
    ZnMailManager& mail = ZnWinMailManager::install();
    EXPECT_TRUE(mail.canSend());
    ZnShellHost::installed().hasMainWindowController = false;
    EXPECT_FALSE(mail.canSend());
    EXPECT_FALSE(mail.sendSketch());
    // Restored first, so that the last canSend() is false for the missing document alone.
    ZnShellHost::installed().hasMainWindowController = true;
    ZnShellHost::installed().document = nullptr;
    EXPECT_FALSE(mail.canSend());
}

}  // namespace
