// Page Up and Page Down in the running program on a private Xvfb, driven
// with xdotool: they step through the pictures of the open one's folder.
// Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

// Started with the first of two pictures in a folder: Page Down steps to
// the second and Page Up back to the first ("Page Up Is Previous" is on by
// default).
class ProgramPageKeysX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        for (const char* name : {"a.png", "b.png"})
            ASSERT_EQ(runCommand({"/usr/bin/python3", "-c",
                                  "import os, sys; from PIL import Image\n"
                                  "os.makedirs(os.path.dirname(sys.argv[1]), exist_ok=True)\n"
                                  "Image.new('RGB', (64, 48), (30, 30, 200)).save(sys.argv[1])",
                                  env.root() + "/pictures/" + name}),
                      0);
    }
    std::vector<std::string> arguments(const PrivateEnvironment& env) const override
    {
        return {"/NOCHECK", env.root() + "/pictures/a.png"};
    }
    // Until the window is titled with the name, a question whether to
    // save the changed picture answered No.
    bool becomes(const char* name)
    {
        return eventually([&] {
            if (saveQuestion())
                xdotool({"key", "n"});
            return titled(name);
        });
    }
};

TEST_F(ProgramPageKeysX11, PageDownAndPageUpStepThroughTheFoldersPictures)
{
    ASSERT_TRUE(eventually([&] { return titled("a.png"); })) << output();
    // The keys go to the canvas once a press gave it the focus.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(m_left + 300), std::to_string(m_top + 300), "click", "1"}), 0);
    ASSERT_EQ(xdotool({"key", "Next"}), 0);
    ASSERT_TRUE(becomes("b.png")) << output();
    ASSERT_EQ(xdotool({"key", "Prior"}), 0);
    EXPECT_TRUE(becomes("a.png")) << output();
}

}  // namespace
