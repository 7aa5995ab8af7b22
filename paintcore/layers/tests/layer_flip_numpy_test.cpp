// The flips and turns of a layer, on both roads, against NumPy's flip and
// rot90 of the same pixels dumped to files.
#include "layer_test_images.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_flip.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace paintcore;

namespace {

std::string Dump(const std::vector<uint32_t>& words)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp ? tmp : "/tmp") + "/layer-pixels-XXXXXX";
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    const size_t bytes = words.size() * sizeof(uint32_t);
    EXPECT_EQ(write(fd, words.data(), bytes), ssize_t(bytes));
    close(fd);
    return path;
}

std::string Run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

// NumPy's answer to: is `after` the given operation on `before` (h rows of
// w pixels, rows from the bottom)?
std::string NumpyCheck(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int w, int h,
                       const std::string& operation)
{
    const std::string a = Dump(before), b = Dump(after);
    const std::string script =
        "import sys, numpy as np\n"
        "w, h, op = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]\n"
        "a = np.fromfile(sys.argv[1], dtype=np.uint32).reshape(h, w)\n"
        "b = np.fromfile(sys.argv[2], dtype=np.uint32)\n"
        "want = {\"h\": lambda: np.flip(a, 1), \"v\": lambda: np.flip(a, 0), \"hv\": lambda: np.flip(a, (0, 1)),\n"
        "        \"cw\": lambda: np.rot90(a[::-1], -1)[::-1]}[op]()\n"
        "print(\"ok\" if np.array_equal(want.reshape(-1), b) else \"differs\")\n";
    const std::string out = Run("/usr/bin/python3 -c '" + script + "' " + a + " " + b + " " + std::to_string(w) + " " +
                                std::to_string(h) + " " + operation + " 2>&1");
    std::remove(a.c_str());
    std::remove(b.c_str());
    return out;
}

}  // namespace

TEST(LayerFlipNumpy, BothRoadsMatchNumpy)
{
    std::mt19937 random(99);
    const struct {
        ilTile box;
        const char* operation;
    } cases[] = {{ilTile(-37, 15, 0, 201, 90, 1), "h"},
                 {ilTile(5, -140, 0, 130, 257, 1), "v"},
                 {ilTile(60, 3, 0, 99, 140, 1), "hv"},
                 {ilTile(128, 0, 0, 256, 128, 1), "cw"}};
    for (const auto& c : cases) {
        const ilTile& box = c.box;
        std::vector<uint32_t> pixels(size_t(box.nx) * size_t(box.ny));
        for (auto& p : pixels)
            p = random() | 0x01000000u;
        for (bool slow : {false, true}) {
            SetLayerFlipSlowPathForced(slow);
            ResourceRef<Layer> layer(new Layer(NewSmartImage(4, 0), nullptr, false, false, 1, 0, 0));
            WritePixels(layer->GetColorImage(), box, pixels);
            const std::string operation = c.operation;
            testing::internal::CaptureStdout();
            if (operation == "cw")
                EXPECT_EQ(layer->Rotate(true), 0);
            else
                EXPECT_EQ(
                    layer->Flip(operation.find('h') != std::string::npos, operation.find('v') != std::string::npos), 0);
            testing::internal::GetCapturedStdout();
            SetLayerFlipSlowPathForced(false);
            const ilTile result = operation == "cw" ? ilTile(box.x, box.y, 0, box.ny, box.nx, 1) : box;
            EXPECT_EQ(NumpyCheck(pixels, PixelsOf(layer->GetColorImage(), result), box.nx, box.ny, operation), "ok\n")
                << operation << (slow ? " slow" : " fast");
        }
    }
}
