// A recorded flood fill played back by the program itself: the outline and
// the fill inside it, recorded on the main frame's canvas, come out of the
// program's saved image as PIL reads it, red inside the outline only.
#include "app/program/tests/outline_fill_recording.h"
#include "app/program/tests/program_process.h"

#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

using namespace program_process;

namespace {

TEST(FillPlayback, ARecordedFillReplaysInsideTheOutlineOnly)
{
    PrivateEnvironment env;
    const std::string recording = env.root() + "/fill.xml";
    ASSERT_TRUE(outline_fill::recordOutlineAndFill(recording, false));
    const std::string played = env.root() + "/played.png";
    std::string output;
    EXPECT_EQ(playRecordingToImage(env, recording, played, &output), 0) << output;
    // Rows of the saved image run top-down: canvas y is turned over.
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('RGB')\n"
        "l, b, s = 200, 150, 180\n"
        "at = lambda x, y: im.getpixel((x, 479 - y))\n"
        "red = lambda p: p[0] > 240 and p[1] < 20 and p[2] < 20\n"
        "white = lambda p: p == (255, 255, 255)\n"
        "inside = all(red(at(x, y)) for x in range(l + 8, l + s - 8, 10) for y in range(b + 8, b + s - 8, 10))\n"
        "outside = all(white(at(x, y)) for x, y in [(l - 40, b + 90), (l + s + 40, b + 90), (l + 90, b - 40),\n"
        "                                          (l + 90, b + s + 40), (20, 20), (620, 460)])\n"
        "outline = max(at(l, b + 90)) < 200 and max(at(l + 90, b + s)) < 200\n"
        "print(im.size, inside, outside, outline)\n";
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + played + "'"), "(640, 480) True True True\n");
}

}  // namespace
