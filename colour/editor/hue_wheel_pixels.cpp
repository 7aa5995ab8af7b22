#include "colour/editor/hue_wheel_pixels.h"

#include "foundation/maths/color_conversion.h"
#include "platform/w32/gdi/system_colors.h"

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
// taken from the defining rule instead: far above what single-precision
// atan2 and the hue arithmetic can move an angle (about 2e-4 degrees).
constexpr double kMarginDegrees = 1e-3;
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

// The angles, ascending over one half plane, at which a region's colour
// changes, and the colour of each stretch: stretch i lies between border
// i - 1 and border i (stretch 0 before the first, the last after the last).
struct Borders {
    struct Line {
        double cosine, sine, offset;
    };
    // Border i is line i + 2: two lines stand before and two after every
    // sample, far from all, so that walks need no bounds.
    std::vector<Line> lines{{0.0, 0.0, 1e300}, {0.0, 0.0, 1e300}};
    std::vector<Sum> colour;       // the ring's colour; the disc's outside half the radius
    std::vector<Sum> innerColour;  // the disc's inside half its radius

    void add(double degrees)
    {
        lines.push_back({std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree), 0.0});
    }
    void close() { lines.insert(lines.end(), 2, {0.0, 0.0, -1e300}); }
    int count() const { return int(lines.size()) - 4; }
    // Positive when the sample lies past border i (counter-clockwise of it).
    double side(int i, double px, double py) const
    {
        const Line& l = lines[std::size_t(i + 2)];
        return l.cosine * py - l.sine * px + l.offset;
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

// Which stretch of `b` holds the sample (px, py), or -1 when it lies within
// the margin of a border. `at` carries the answer along a row of samples
// (angles fall along the upper half's rows and rise along the lower's);
// `fresh` starts it anew. The side of a border is the sign of the cross
// product of its direction with the sample's, exact enough in doubles.
inline int stretchOf(const Borders& b, int& at, bool fresh, bool rising, double px, double py, double slack)
{
    auto side = [&](int i) { return b.side(i, px, py); };
    if (fresh) {
        int lo = 0, hi = b.count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (side(mid) > 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    } else if (rising) {
        // A step between samples crosses at most two of the ring's borders
        // at the wheel's usual sizes. Both are tested at once, so that one
        // sample's answer waits for the last one's only once; the loop is
        // for smaller wheels and rarely taken.
        const double next = side(at), after = side(at + 1);
        at += int(next > 0) + int(after > 0);
        while (side(at) > 0)
            ++at;
    } else {
        const double next = side(at - 1), after = side(at - 2);
        at -= int(next <= 0) + int(after <= 0);
        while (side(at - 1) <= 0)
            --at;
    }
    if (side(at) > -slack || side(at - 1) < slack)
        return -1;
    return at;
}

enum class Region { outside, ring, line, disc };

}  // namespace

void renderHueWheelPixels(COLORREF* buffer, int width, int height, COLORREF face)
{
    const int hw = width / 2, hh = height / 2;
    const int outer2 = (4 * hw) * (4 * hw), inner2 = (2 * hw) * (2 * hw);
    // A side value below slack can mean an angle within the margin: the side
    // is the radius times the sine of the angle between.
    const double slack = kMarginDegrees * kRadiansPerDegree * (4.0 * hw);
    const Borders ring[2] = {ringBorders(0), ringBorders(180)};
    const Borders disc[2] = {discBorders(0, face), discBorders(180, face)};
    const Sum faceSum = packed(face);
    std::vector<Sum> sums(std::size_t(2 * hw));
    COLORREF* out = buffer;
    for (int j = -hh; j < hh; ++j) {
        std::fill(sums.begin(), sums.end(), Sum(0));
        for (int py = 4 * j; py < 4 * j + 4; ++py) {
            const int half = py < 0 ? 1 : 0;
            const bool rising = py < 0;
            int ringAt = 0, discAt = 0;
            Region last = Region::outside;
            for (int px = -4 * hw; px < 4 * hw; ++px) {
                const int f = px * px + py * py;
                Sum add = faceSum;
                Region here = Region::outside;
                if (f >= outer2) {
                } else if (f >= inner2) {
                    here = Region::ring;
                    const int i = stretchOf(ring[half], ringAt, last != here, rising, px, py, slack);
                    add = i < 0 ? packed(sample(px, py, outer2, inner2, face)) : ring[half].colour[std::size_t(i)];
                } else if (f + 800 > inner2) {
                    here = Region::line;
                } else {
                    here = Region::disc;
                    const int i = stretchOf(disc[half], discAt, last != here, rising, px, py, slack);
                    if (i < 0)
                        add = packed(sample(px, py, outer2, inner2, face));
                    else
                        add = f < (inner2 >> 2) ? disc[half].innerColour[std::size_t(i)]
                                                : disc[half].colour[std::size_t(i)];
                }
                last = here;
                sums[std::size_t((px + 4 * hw) >> 2)] += add;
            }
        }
        for (Sum s : sums)
            *out++ = RGB(int((s & 0x1FFFFF) / 16), int((s >> 21 & 0x1FFFFF) / 16), int((s >> 42) / 16));
    }
}

void renderHueWheelPixels(COLORREF* buffer, int width, int height)
{
    renderHueWheelPixels(buffer, width, height, GetSysColor(COLOR_BTNFACE));
}
