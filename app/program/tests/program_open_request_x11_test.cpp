// Files handed to the program on a private Xvfb open in its main window: a
// picture named on the command line, and one named to a second start of the
// program, which hands it to the running one and ends.
#include "app/program/sketch_window.h"
#include "app/program/tests/running_program_x11.h"

#include <filesystem>

using namespace x11_session;

namespace {

class ProgramOpenRequestX11 : public RunningProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        m_picture = env.root() + "/handed.png";
        ASSERT_EQ(runCommand({"/usr/bin/python3", "-c",
                              "import sys; from PIL import Image; Image.new('RGB', (64, 48), (200, 30, 30)).save("
                              "sys.argv[1])",
                              m_picture}),
                  0);
    }
    // The path from the folder the program starts in, which it shares with
    // the test.
    static std::string relativeName(const std::string& path)
    {
        return std::filesystem::relative(path, std::filesystem::current_path()).string();
    }
    // The main window titled with the picture's name.
    bool showsThePicture() const
    {
        return findViewableWindow(m_display, (std::string(kMainFrameTitle) + "handed.png @").c_str(), true) != 0;
    }

    std::string m_picture;
};

class ProgramStartedWithAFileX11 : public ProgramOpenRequestX11 {
protected:
    std::vector<std::string> arguments(const PrivateEnvironment& env) const override
    {
        return {"/NOCHECK", relativeName(env.root() + "/handed.png")};
    }
};

TEST_F(ProgramStartedWithAFileX11, OpensThePictureNamedOnTheCommandLine)
{
    EXPECT_TRUE(eventually([&] { return showsThePicture(); })) << output();
}

TEST_F(ProgramOpenRequestX11, APictureNamedToASecondStartOpensInTheRunningOne)
{
    ASSERT_FALSE(showsThePicture());
    const program_process::Child second = program_process::start(m_env, {relativeName(m_picture)}, true);
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(program_process::exitCodeWithin(second), 0) << "the second start hands the file over and ends";
    EXPECT_TRUE(eventually([&] { return showsThePicture(); })) << output();
}

}  // namespace
