// Files handed to the program on a private Xvfb open in its main window: a
// picture named on the command line, and one named to a second start of the
// program, which hands it to the running one and ends.
#include "app/program/sketch_window.h"
#include "app/program/tests/handed_picture_x11.h"

using namespace x11_session;

namespace {

using ProgramOpenRequestX11 = HandedPictureX11;

class ProgramStartedWithAFileX11 : public HandedPictureX11 {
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
