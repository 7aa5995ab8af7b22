// The HLS conversions against Python's colorsys on random colours.

#include "paintcore/layers/color_adjust/hls_conversions.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace paintcore {
namespace {

// Each round adds one RGB and one HLS input, so 200000 conversions are compared.
constexpr int kColours = 100000;

// colorsys works in 0..1 with hue as a fraction of a turn; ours has hue in
// degrees and lightness in 0..255.
const char* const kScript = R"(
import colorsys, sys
out = open(sys.argv[2], "w")
for line in open(sys.argv[1]):
    kind, a, b, c = line.split()
    a, b, c = float(a), float(b), float(c)
    if kind == "rgb":
        h, l, s = colorsys.rgb_to_hls(a / 255.0, b / 255.0, c / 255.0)
        out.write("%.9f %.9f %.9f\n" % (h * 360.0, s, l * 255.0))
    else:
        r, g, bl = colorsys.hls_to_rgb(a / 360.0, c / 255.0, b)
        out.write("%.9f %.9f %.9f\n" % (r * 255.0, g * 255.0, bl * 255.0))
)";

// The process id keeps test runs going on at the same time from sharing files. An unset or empty
// TMPDIR falls back to /tmp.
std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + std::to_string(::getpid());
}

// Passes all inputs through a single Python run and returns its answers in input order. If the run
// fails or stops early the list is short, so the caller must compare sizes before indexing.
std::vector<Color3f> Colorsys(const std::vector<std::pair<std::string, Color3f>>& inputs)
{
    const std::string in = TempPath("hls_in"), out = TempPath("hls_out"), script = TempPath("hls_script");
    {
        // The enclosing block matters: leaving it closes the input file, which flushes it before
        // Python reads it.
        std::ofstream(script) << kScript;
        std::ofstream file(in);
        char line[128];
        for (const auto& [kind, c] : inputs) {
            // Nine significant digits restore a float exactly, so both sides convert the same
            // number.
            std::snprintf(line, sizeof line, "%s %.9g %.9g %.9g\n", kind.c_str(), double(c.c0), double(c.c1),
                          double(c.c2));
            file << line;
        }
    }
    const std::string command = "/usr/bin/python3 " + script + " " + in + " " + out;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<Color3f> results;
    std::ifstream file(out);
    double a, b, c;
    while (file >> a >> b >> c)
        results.emplace_back(float(a), float(b), float(c));
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(script.c_str());
    return results;
}

TEST(HlsConversions, AgreeWithColorsysOnRandomColours)
{
    // The fixed seed repeats the same colours on each run with the same library, so a reported
    // index can be looked up again.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> channel(0.0f, 255.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::pair<std::string, Color3f>> inputs;
    for (int i = 0; i < kColours; ++i) {
        // Some whole-number channels too, with their ties and greys.
        if (i % 50 == 0) {
            const float grey = float(int(channel(rng)));
            inputs.push_back({"rgb", Color3f(grey, grey, grey)});
        } else if (i % 4 == 0)
            inputs.push_back(
                {"rgb", Color3f(float(int(channel(rng))), float(int(channel(rng))), float(int(channel(rng))))});
        else
            inputs.push_back({"rgb", Color3f(channel(rng), channel(rng), channel(rng))});
        // The factor keeps the hue below a full turn.
        inputs.push_back({"hls", Color3f(unit(rng) * 359.99f, unit(rng), channel(rng))});
    }
    const std::vector<Color3f> expected = Colorsys(inputs);
    ASSERT_EQ(expected.size(), inputs.size());

    int greys = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Color3f& in = inputs[i].second;
        const Color3f& want = expected[i];
        Color3f got;
        if (inputs[i].first == "rgb") {
            RgbToHls(in, got);
            // For a grey, colorsys reports hue 0 while RgbToHls repeats the last hue it saw, so
            // only saturation and lightness can be compared.
            const bool grey = in.c0 == in.c1 && in.c1 == in.c2;
            greys += grey;
            if (!grey) {
                // 0 and 360 are the same hue.
                float dh = std::fabs(got.c0 - want.c0);
                // Hues of 359.99995 and 0 differ by 0.00005 once the shorter way round is taken.
                // Floats just below 360 are about 0.00003 apart, so the limit leaves roughly three
                // steps.
                dh = std::fmin(dh, 360.0f - dh);
                EXPECT_LE(dh, 1e-4f) << i;
            }
            EXPECT_NEAR(got.c1, want.c1, 1e-4f) << i;
            EXPECT_NEAR(got.c2, want.c2, 1e-4f) << i;
        } else {
            HlsToRgb(in, got);
            EXPECT_NEAR(got.c0, want.c0, 1e-4f) << i;
            EXPECT_NEAR(got.c1, want.c1, 1e-4f) << i;
            EXPECT_NEAR(got.c2, want.c2, 1e-4f) << i;
        }
        // Stops at the first bad colour, since a broken formula could otherwise print a message
        // for nearly every input.
        if (HasFailure())
            break;
    }
    // Confirms that the grey path was exercised; every fiftieth round supplies one.
    EXPECT_GT(greys, 0);
}

TEST(HlsConversions, GreysKeepTheLastHue)
{
    // The remembered hue is shared by the whole process, so blue is converted first to set it to a
    // known 240 whatever ran earlier.
    Color3f hsl;
    RgbToHls(Color3f(0, 0, 255), hsl);
    EXPECT_FLOAT_EQ(hsl.c0, 240.0f);
    RgbToHls(Color3f(100, 100, 100), hsl);
    EXPECT_FLOAT_EQ(hsl.c0, 240.0f);
    EXPECT_EQ(hsl.c1, 0.0f);
    EXPECT_FLOAT_EQ(hsl.c2, 100.0f);

    Color3f rgb;
    // Zero saturation returns the lightness untouched, which is why exact equality holds here.
    HlsToRgb(Color3f(123, 0, 77), rgb);
    EXPECT_EQ(rgb.c0, 77.0f);
    EXPECT_EQ(rgb.c2, 77.0f);
    // Lightness 0 with some saturation takes the separate black exit.
    HlsToRgb(Color3f(10, 0.5f, 0), rgb);
    EXPECT_EQ(rgb.c0, 0.0f);
}

}  // namespace
}  // namespace paintcore
