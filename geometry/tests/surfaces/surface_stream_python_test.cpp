// The stream form of a surface read back by an independent Python reader,
// which evaluates the decoded net with its own de Boor steps: the bytes say
// what the kernel means by them.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/temp_files.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/surface_helpers.h"

using surface_test::runs;

namespace {

// Builds one rational surface in both storage forms, writes it to a temporary file with ag_write,
// and has a separate Python process decode and evaluate it. The parameter pairs go out on the
// command line, and the answers come back as text lines tagged by their first word. The header,
// knot multiplicities and points are then compared with the kernel's own values. The file must be
// closed before the reader starts and can be removed once run returns.
class SurfaceStreamPythonTest : public KernelTest {};

std::string temp_path()
{
    // mkstemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    std::string path = std::string(kyOS::tempDirectory().path().asUTF8()) + "/agsurfaceXXXXXX";
    int fd = mkstemp(path.data());
    if (fd >= 0)
        close(fd);
    return path;
}

std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // pclose waits for the child and gives its exit status, so a reader that ends with an error
    // fails the test and its captured output is shown.
    EXPECT_EQ(pclose(pipe), 0) << output;
    return output;
}

TEST_F(SurfaceStreamPythonTest, ThePythonReaderEvaluatesTheWrittenNetAsWeDo)
{
    // Rational, a double u knot at 1 (spans [0, 1], [1, 1], [1, 2]) and
    // uniform cubic v knots; stored as coordinates and weight, then
    // homogeneous.
    const double uk[] = {0, 0, 1, 1, 2, 2};
    std::vector<double> pts;
    // The weights cycle through 0.7, 0.9 and 1.1, so none is zero and the net is truly rational.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            pts.insert(pts.end(), {double(i), std::sin(j + 0.3 * i), i * 0.5 - j, 0.7 + 0.2 * ((i * j) % 3)});
    // The pair (1, 1) lies on the double u knot and 0.999 just below it, so both sides of the
    // empty span are tried.
    const double uv[][2] = {{0, 0}, {0.5, 0.3}, {1, 1}, {1.7, 2}, {2, 1.5}, {0.999, 0.001}};
    for (bool homogeneous : {false, true}) {
        int err = 0;
        AG_SURFACE* s = ag_srf_build(2, 3, uk, 3, 2, nullptr, 0, 0, pts.data(), 3, 1, &err);
        ASSERT_NE(s, nullptr);
        if (homogeneous)
            ag_srf_to_homogeneous(s);
        ag_box(s);
        std::string path = temp_path();
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ag_write(s, f), 0);
        std::fclose(f);

        std::ostringstream command;
        // Seventeen significant digits bring a double back unchanged, so both evaluators get the
        // same parameters.
        command.precision(17);
        command << "/usr/bin/python3 " QM_GEOMETRY_TEST_DIR "/surface_stream_reader.py " << path;
        for (const auto& p : uv)
            command << ' ' << p[0] << ' ' << p[1];
        std::istringstream lines(run(command.str()));
        std::remove(path.c_str());

        std::string line;
        std::vector<int> uruns, vruns;
        std::vector<std::vector<double>> points;
        // Starting at -1 makes a missing "rest" line fail the check for 0 below.
        long rest = -1;
        std::string head;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            std::string kind;
            in >> kind;
            if (kind == "head") {
                std::getline(in, head);
            } else if (kind == "uruns" || kind == "vruns") {
                for (int m; in >> m;)
                    (kind == "uruns" ? uruns : vruns).push_back(m);
            } else if (kind == "point") {
                std::vector<double> P;
                for (std::string x; in >> x;)
                    P.push_back(std::strtod(x.c_str(), nullptr));
                points.push_back(P);
            } else if (kind == "rest") {
                in >> rest;
            }
        }
        // getline keeps the blank after the tag, hence the leading space. Only the ninth and tenth
        // numbers differ between the two forms: 1 or -1.
        EXPECT_EQ(head, homogeneous ? " 3 0 0 0 2 3 3 2 -1 -1 0 0" : " 3 0 0 0 2 3 3 2 1 1 0 0");
        EXPECT_EQ(uruns, runs(s, true));
        EXPECT_EQ(vruns, runs(s, false));
        EXPECT_EQ(rest, 0);
        ASSERT_EQ(points.size(), std::size(uv));
        for (size_t k = 0; k < points.size(); ++k) {
            double S[3];
            ASSERT_GE(ag_srf_eval_pt(uv[k][0], uv[k][1], s, S), 0);
            ASSERT_EQ(points[k].size(), 3u);
            // The tolerance is absolute near zero and grows with the coordinate's size.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(points[k][i], S[i], 1e-12 * (1 + std::fabs(S[i]))) << "point " << k;
        }
        ag_free(&s);
    }
}

}  // namespace
