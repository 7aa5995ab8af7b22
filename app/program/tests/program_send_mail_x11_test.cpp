// File > Send Mail on a private Xvfb driven with xdotool: the format
// question (PNG chosen) and the hand-over to the desktop's mail program
// through xdg-email, which finds a fake mail program registered for mailto:
// in private XDG folders; the file it is handed is the canvas, and it goes
// with the program's end. Without a mail program the error box shows and
// the program goes on. Skipped without Xvfb, xdotool and xdg-email.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/shell_services_program_x11.h"

using namespace x11_session;

namespace {

constexpr const char* kFormatQuestion = "Send Mail: Select Image Format";

class ProgramSendMailX11 : public ShellServicesProgramX11 {
protected:
    void SetUp() override
    {
        if (!onPath("xdg-email"))
            GTEST_SKIP() << "xdg-email (xdg-utils) is needed";
        ShellServicesProgramX11::SetUp();
    }
    void prepare(const PrivateEnvironment& env) override
    {
        // No desktop is detected, so xdg-email asks the XDG defaults, and no
        // browser stands in for a missing mail program.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP"})
            ::unsetenv(name);
        ::setenv("BROWSER", "false", 1);
        ::setenv("XDG_DATA_HOME", (env.root() + "/data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (env.root() + "/no-system-data").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (env.root() + "/no-system-config").c_str(), 1);
        ::mkdir((env.root() + "/data").c_str(), 0700);
        ::mkdir((env.root() + "/data/applications").c_str(), 0700);
        if (!withMailProgram())
            return;
        // The mail program writes its arguments, one a line, then renames
        // the file into place, so a reader never sees it half written.
        const std::string script = env.root() + "/fake-mail";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << arguments() << ".part'\nmv '" << arguments()
                              << ".part' '" << arguments() << "'\n";
        ::chmod(script.c_str(), 0700);
        std::ofstream(env.root() + "/data/applications/fake-mail.desktop")
            << "[Desktop Entry]\nType=Application\nName=Fake Mail\nExec=" << script
            << " %u\nMimeType=x-scheme-handler/mailto;\n";
        std::ofstream(env.root() + "/config/mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/mailto=fake-mail.desktop\n";
    }
    virtual bool withMailProgram() const { return true; }
    std::string arguments() const { return m_env.root() + "/mail-arguments.txt"; }
    // File > Send Mail, PNG (below the first choice) and Send Mail.
    void sendAsPng()
    {
        ASSERT_EQ(xdotool({"key", "alt+f"}), 0);
        ASSERT_GE(shownPopup(m_display).x, 0) << output();
        ASSERT_EQ(xdotool({"key", "d"}), 0);
        ASSERT_TRUE(eventually([&] { return shown(kFormatQuestion); })) << output();
        ASSERT_EQ(xdotool({"key", "Down"}), 0);
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return !shown(kFormatQuestion); })) << output();
    }
};

class ProgramSendMailWithoutMailProgramX11 : public ProgramSendMailX11 {
protected:
    bool withMailProgram() const override { return false; }
};

TEST_F(ProgramSendMailX11, ThePngChosenIsHandedToTheMailProgramAndGoesWithTheProgram)
{
    const std::string canvas = paintTwoStrokesAndSave();
    ASSERT_FALSE(HasFatalFailure());

    sendAsPng();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return isFile(arguments()); })) << output();
    EXPECT_EQ(saveQuestion(), 0u) << "a message box after sending";
    std::istringstream check(
        commandOutput("/usr/bin/python3 " QM_MAIL_ATTACHMENT_CHECK " '" + arguments() + "' '" + canvas + "' 2>&1"));
    std::string format, attachment, verdict;
    check >> format >> attachment;
    std::getline(check >> std::ws, verdict);
    EXPECT_EQ(format, "PNG");
    EXPECT_EQ(verdict, "same");
    EXPECT_TRUE(isFile(attachment)) << attachment;

    quit();
    EXPECT_FALSE(isFile(attachment)) << "the attachment outlived the program: " << attachment;
}

TEST_F(ProgramSendMailWithoutMailProgramX11, TheErrorBoxShowsAndThePaintingGoesOn)
{
    paintStroke(middleY());
    ASSERT_FALSE(HasFatalFailure());
    sendAsPng();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return saveQuestion() != 0; })) << output();
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(eventually([&] { return saveQuestion() == 0; })) << output();
    paintStroke(middleY() + 80);
}

}  // namespace
