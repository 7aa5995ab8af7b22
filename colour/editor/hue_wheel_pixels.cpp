#include "colour/editor/hue_wheel_pixels.h"

#include "foundation/maths/color_conversion.h"
#include "platform/w32/gdi/system_colors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace w32;

namespace {

COLORREF hueColor(float angle)
{
    kyColorRGBA rgb;
    kyLinear::Color3f::hsvToRgb(kyLinear::Color3f(angle, 1.0f, 1.0f), rgb);
    return RGB(int(rgb.r * 255.0f + 0.5f), int(rgb.g * 255.0f + 0.5f), int(rgb.b * 255.0f + 0.5f));
}

COLORREF sectorColor(float l)
{
    if (l < 60.0f || l > 360.0f)
        return RGB(255, 0, 0);
    if (l < 120.0f)
        return RGB(255, 255, 0);
    if (l < 180.0f)
        return RGB(0, 255, 0);
    if (l < 240.0f)
        return RGB(0, 255, 255);
    if (l < 300.0f)
        return RGB(0, 0, 255);
    return RGB(255, 0, 255);
}

// The colour of a disc sample at `angle` degrees: the spokes between the
// sectors are three degrees wide inside half the disc's radius, two outside.
COLORREF discColor(float angle, bool innerHalf, COLORREF face)
{
    const int m = int(angle + 30.0f) % 60;
    if (m > 2 || (m == 2 && !innerHalf))
        return sectorColor(angle + 30.0f);
    return face;
}

// The defining rule for one sample in quarter-pixel units from the centre.
// The fast path below gives its colour wherever a sample's angle is clearly
// away from every place where the colour changes, and calls this elsewhere.
COLORREF sample(int px, int py, int outer2, int inner2, COLORREF face)
{
    const int f = px * px + py * py;
    if (f >= outer2)
        return face;
    float angle = std::atan2(float(py), float(px)) * 57.29578f;
    if (py < 0)
        angle += 360.0f;
    if (f >= inner2)
        return hueColor(angle);
    // A thin line of the face colour just inside the disc's edge.
    if (f + 800 > inner2)
        return face;
    return discColor(angle, f < (inner2 >> 2), face);
}

// A pixel's sixteen samples are summed per channel in one word, 21 bits a
// channel (16 x 255 needs 12).
using Sum = std::uint64_t;
Sum packed(COLORREF c) { return Sum(GetRValue(c)) | Sum(GetGValue(c)) << 21 | Sum(GetBValue(c)) << 42; }

// How close (degrees) a sample may come to a border before its colour is
// taken from the defining rule instead: over four times what single-
// precision atan2, the conversion to degrees and the hue arithmetic can
// move an angle from the exact one (together at most about 1.1e-4 degrees,
// most of it the float sixtieth and the roundings near 360).
constexpr double kMarginDegrees = 5e-4;
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

// The angles, ascending over one half plane, at which a region's colour
// changes, and the colour of each stretch: stretch i lies between border
// i - 1 and border i (stretch 0 before the first, the last after the last).
struct Borders {
    struct Line {
        double cosine, sine;
        // Where the border meets a row of samples, per unit of the row's
        // height, and how near that a sample is within the margin, per unit
        // of the margin's slack.
        double cotangent, reach;
    };
    // Border i is line i + 1. The first and last lines, and the borders
    // along the horizontal, meet the rows of their half plane beyond every
    // sample (the upper half's rows to the right of 0 degrees, the lower's
    // of 360), so walks along a row stop there.
    std::vector<Line> lines{{0.0, 0.0, 1e300, 0.0}};
    std::vector<Sum> colour;       // the ring's colour; the disc's outside half the radius
    std::vector<Sum> innerColour;  // the disc's inside half its radius

    void add(double degrees)
    {
        const double c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree);
        if (std::fabs(s) > 1e-9)
            lines.push_back({c, s, c / s, 1.0 / std::fabs(s)});
        else
            lines.push_back({c, s, degrees < 90.0 ? 1e300 : -1e300, 0.0});
    }
    void close() { lines.push_back({0.0, 0.0, -1e300, 0.0}); }
    int count() const { return int(lines.size()) - 2; }
    const Line& line(int i) const { return lines[std::size_t(i + 1)]; }
    // Positive when the sample lies past border i (counter-clockwise of it):
    // the radius times the sine of the angle between.
    double side(int i, double px, double py) const { return line(i).cosine * py - line(i).sine * px; }
    // How many borders the sample (px, py) lies past.
    int passed(double px, double py) const
    {
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (side(mid, px, py) > 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};

// The ring over [from, from + 180]: the sextant ends, and in each sextant
// the angles where the channel that changes passes half a step
// ((n - 1/2) / 255 of the sextant).
Borders ringBorders(int from)
{
    Borders b;
    std::vector<double> angles;
    for (int sextant = from / 60; sextant < from / 60 + 3; ++sextant) {
        angles.push_back(60.0 * sextant);
        for (int n = 1; n <= 255; ++n)
            angles.push_back(60.0 * sextant + 60.0 * (n - 0.5) / 255.0);
    }
    angles.push_back(from + 180.0);
    for (double a : angles)
        b.add(a);
    b.close();
    double previous = from;
    for (double a : angles) {
        b.colour.push_back(packed(hueColor(float((previous + a) / 2))));
        previous = a;
    }
    b.colour.push_back(packed(hueColor(float((previous + from + 180.0) / 2))));
    return b;
}

// The disc over [from, from + 180]: each spoke starts 30 degrees past a
// sextant's start and ends two or three degrees later.
Borders discBorders(int from, COLORREF face)
{
    Borders b;
    std::vector<double> angles;
    for (int start = from + 30; start < from + 180; start += 60)
        for (int width : {0, 2, 3})
            angles.push_back(start + width);
    for (double a : angles)
        b.add(a);
    b.close();
    double previous = from;
    angles.push_back(from + 180.0);
    for (double a : angles) {
        const float mid = float((previous + a) / 2);
        b.colour.push_back(packed(discColor(mid, false, face)));
        b.innerColour.push_back(packed(discColor(mid, true, face)));
        previous = a;
    }
    return b;
}

int floorOf(double v)
{
    const int t = int(v);
    return t - (v < t);
}

// The smallest p >= 0 with p * p + py * py >= limit.
int reachOf(int limit, int py)
{
    const int rest = limit - py * py;
    if (rest <= 0)
        return 0;
    int p = int(std::sqrt(double(rest)));
    while (p * p < rest)
        ++p;
    while (p > 0 && (p - 1) * (p - 1) >= rest)
        --p;
    return p;
}

// One row of samples (py fixed, px from -4 * hw), each sample's colour in
// `row` at px + 4 * hw. Along a row the angle falls in the upper half plane
// and rises in the lower, so the stretches of a region follow each other
// in order: each is filled whole, and only the samples within the margin
// of a border get the defining rule.
class SampleRow {
public:
    SampleRow(int hw, COLORREF face)
        : m_radius(4 * hw),
          m_outer2(m_radius * m_radius),
          m_inner2(m_outer2 / 4),
          m_slack(kMarginDegrees * kRadiansPerDegree * m_radius),
          m_face(face),
          m_faceSum(packed(face)),
          m_disc{discBorders(0, face), discBorders(180, face)},
          // Room for the four colours a stretch writes in one go.
          m_row(std::size_t(2 * m_radius + 4))
    {}

    const Sum* fill(int py)
    {
        m_py = py;
        const int oEnd = reachOf(m_outer2, py), rStart = reachOf(m_inner2, py);
        const int dEnd = reachOf(m_inner2 - 799, py), qEnd = std::min(dEnd, reachOf(m_inner2 >> 2, py));
        const int half = py < 0 ? 1 : 0;
        // The ring's borders depend on nothing, so they are worked out once.
        static const Borders rings[2] = {ringBorders(0), ringBorders(180)};
        const Borders &ring = rings[half], &disc = m_disc[half];
        // Left to right, so that a stretch's extra writes past its end are
        // overwritten by what follows.
        plain(-m_radius, 1 - oEnd);
        stretches(ring, ring.colour, 1 - oEnd, std::min(1 - rStart, 0));
        plain(std::min(1 - rStart, 0), std::min(1 - dEnd, 0));
        stretches(disc, disc.colour, std::min(1 - dEnd, 0), std::min(1 - qEnd, 0));
        stretches(disc, disc.innerColour, std::min(1 - qEnd, 0), qEnd);
        stretches(disc, disc.colour, qEnd, dEnd);
        plain(dEnd, rStart);
        stretches(ring, ring.colour, rStart, oEnd);
        plain(oEnd, m_radius);
        return m_row.data();
    }

private:
    Sum* at(int px) { return m_row.data() + (px + m_radius); }

    void plain(int from, int to) { std::fill(at(from), at(std::max(from, to)), m_faceSum); }

    void exact(int from, int to)
    {
        for (int px = from; px < to; ++px)
            *at(px) = packed(sample(px, m_py, m_outer2, m_inner2, m_face));
    }

    void run(int from, int to, Sum colour)
    {
        Sum* d = at(from);
        for (int t = 0; t < 4; ++t)
            d[t] = colour;
        for (int t = 4; t < to - from; ++t)
            d[t] = colour;
    }

    // Samples from..to-1 of a region whose stretches are `b`.
    void stretches(const Borders& b, const std::vector<Sum>& colours, int from, int to)
    {
        if (from >= to)
            return;
        if (m_py == 0) {
            // Along the horizontal every sample's angle is on a border.
            exact(from, to);
            return;
        }
        const bool rising = m_py < 0;
        const double py = m_py, slack = m_slack;
        int stretch = b.passed(from, py);
        // The border just passed (which may lie far back): samples still
        // within its margin.
        const Borders::Line& behind = b.line(rising ? stretch - 1 : stretch);
        int p = floorOf(std::min(std::max(py * behind.cotangent + slack * behind.reach, from - 1.0), double(to))) + 1;
        exact(from, p);
        // The borders ahead meet the row at or after `from`, in order.
        const int step = rising ? 1 : -1;
        const Sum* colour = &colours[std::size_t(stretch)];
        for (const Borders::Line* l = &b.line(rising ? stretch : stretch - 1);; l += step, colour += step) {
            const double x = py * l->cotangent, margin = slack * l->reach;
            if (x - margin >= to)
                break;
            // The samples within the margin, usually none.
            const int first = floorOf(x - margin) + 1, last = std::min(to - 1, floorOf(x + margin));
            run(p, first, *colour);
            if (last >= first)
                exact(std::max(p, first), last + 1);
            p = std::max(p, last + 1);
        }
        run(p, to, *colour);
    }

    int m_radius, m_outer2, m_inner2;
    double m_slack;
    COLORREF m_face;
    Sum m_faceSum;
    Borders m_disc[2];
    std::vector<Sum> m_row;
    int m_py = 0;
};

}  // namespace

void renderHueWheelPixels(COLORREF* buffer, int width, int height, COLORREF face)
{
    const int hw = width / 2, hh = height / 2;
    SampleRow samples(hw, face);
    std::vector<Sum> sums(std::size_t(2 * hw));
    COLORREF* out = buffer;
    for (int j = -hh; j < hh; ++j) {
        std::fill(sums.begin(), sums.end(), Sum(0));
        for (int py = 4 * j; py < 4 * j + 4; ++py) {
            const Sum* row = samples.fill(py);
            for (std::size_t k = 0; k < sums.size(); ++k)
                sums[k] += row[4 * k] + row[4 * k + 1] + row[4 * k + 2] + row[4 * k + 3];
        }
        for (Sum s : sums)
            *out++ = RGB(int((s & 0x1FFFFF) / 16), int((s >> 21 & 0x1FFFFF) / 16), int((s >> 42) / 16));
    }
}

void renderHueWheelPixels(COLORREF* buffer, int width, int height)
{
    renderHueWheelPixels(buffer, width, height, GetSysColor(COLOR_BTNFACE));
}
