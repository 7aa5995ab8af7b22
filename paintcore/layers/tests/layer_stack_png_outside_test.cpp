// A composed document checked from outside: the view image and the layers
// are written as PNG files with libpng and read back with Python's PIL,
// which flattens the layers with NumPy on its own.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/layers/tests/png_test_file.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// Returns what the command printed, joined from pieces of up to 511 characters. If the pipe cannot
// be opened, the returned text makes the comparison with "ok" fail and says why.
std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

TEST(LayerStackPngOutside, PilSeesTheComposedDocumentAsNumpyFlattensIt)
{
    FakePaintCoreHost host;
    host.viewWidth = kWidth;
    host.viewHeight = kHeight;
    LayerStack stack(nullptr, 0);
    std::mt19937 random(7);
    const float opacities[] = {1.0f, 0.6f, 0.35f, 1.0f};
    const ilTile canvas(0, 0, 0, kWidth, kHeight, 1);
    std::vector<std::string> layerArguments;
    for (int i = 0; i < 4; ++i) {
        // Offsets from -10 to 10 push layers over the canvas edges on either side.
        const int x = int(random() % 21) - 10, y = int(random() % 21) - 10;
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, x, y, false);
        Layer* layer = stack.GetCurrentLayer();
        for (int box = 0; box < 3; ++box) {
            const uint32_t a = 40 + random() % 216;
            // Each colour byte is drawn from 0 to a, so it cannot exceed the alpha and the word is
            // valid premultiplied colour. With a = 40, no colour byte is above 40.
            const uint32_t word = random() % (a + 1) | (random() % (a + 1)) << 8 | (random() % (a + 1)) << 16 | a << 24;
            FillBoxWith(layer->GetColorImage(),
                        ilTile(int(random() % kWidth) - 20, int(random() % kHeight) - 20, 0, 10 + int(random() % 60),
                               10 + int(random() % 50), 1),
                        word);
        }
        // Layer pixel (-x, -y) lies at canvas (0, 0). The mark is opaque, on the top layer at
        // opacity 1, and its three colour bytes differ, so a flipped picture or swapped channels
        // would show.
        if (i == 3)  // marks the bottom-left pixel of the picture
            FillBoxWith(layer->GetColorImage(), ilTile(-x, -y, 0, 1, 1, 1), 0xff030201u);
        layer->SetOpacity(opacities[i]);
        // Reads the part of the layer that lies over the canvas, so the PNG files line up and the
        // script needs no offsets.
        const ilTile from(-x, -y, 0, kWidth, kHeight, 1);
        const std::string path = TempPath("layer");
        WritePng(path, PixelsOf(layer->GetColorImage(), from), kWidth, kHeight);
        // The opacity goes beside the path, because the file holds the layer's pixels without it.
        layerArguments.push_back(path + ":" + std::to_string(opacities[i]));
    }
    stack.SetBackgroundColor(kyColorRGBA(0.2f, 0.4f, 0.8f, 1.0f), true);
    stack.Invalidate(true, true);
    stack.AddDirtyBox(canvas);
    stack.ComposeIfNeeded();

    const std::string composed = TempPath("composed");
    WritePng(composed, PixelsOf(stack.GetViewImage(), canvas), kWidth, kHeight);
    uint32_t background = 0;
    stack.GetBackgroundColor().toPackedRGBA(&background);
    std::string command = "/usr/bin/python3 " + std::string(QM_LAYERS_TEST_DIR) + "/flatten_check.py " + composed +
                          " " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " " +
                          std::to_string(background);
    for (const std::string& argument : layerArguments)
        command += " " + argument;
    // Error output is joined in, so a Python traceback appears in the failure message. EXPECT lets
    // the test go on to remove its files.
    EXPECT_EQ(RunCommand(command + " 2>&1"), "ok\n");
    std::remove(composed.c_str());
    for (const std::string& argument : layerArguments)
        std::remove(argument.substr(0, argument.rfind(':')).c_str());
}

}  // namespace
}  // namespace paintcore
