#include "platform/gdiplus/png_row_filter.h"

#include <cstdlib>
#include <cstring>

namespace Gdiplus {

namespace {

// Written without branches, so that the compiler can take many bytes at a
// time.
unsigned distanceFromZero(std::uint8_t v) { return v < 128 ? v : 256u - v; }

// The neighbour nearest to left + above - aboveLeft; left, then above on a
// tie.
int paethPredictor(int left, int above, int aboveLeft)
{
    const int toLeft = std::abs(above - aboveLeft), toAbove = std::abs(left - aboveLeft),
              toAboveLeft = std::abs(left + above - 2 * aboveLeft);
    const int aboveOrCorner = toAbove <= toAboveLeft ? above : aboveLeft;
    return (toLeft <= toAbove) & (toLeft <= toAboveLeft) ? left : aboveOrCorner;
}

struct Outputs {
    std::uint8_t* __restrict none;
    std::uint8_t* __restrict sub;
    std::uint8_t* __restrict up;
    std::uint8_t* __restrict paeth;
};

// Bytes 4 to `bytes` of a row under each filter, their sums added to
// `sums`. The rows are separate buffers, which the compiler is told, so
// that it can take many bytes at a time.
void filterFromSecondPixel(const std::uint8_t* __restrict x, const std::uint8_t* __restrict above, Outputs out,
                           std::size_t bytes, unsigned sums[4])
{
    unsigned none = 0, sub = 0, up = 0, paeth = 0;
    for (std::size_t i = 4; i < bytes; ++i) {
        const int value = x[i], left = x[i - 4], aboveByte = above[i], aboveLeft = above[i - 4];
        const std::uint8_t n = std::uint8_t(value), s = std::uint8_t(value - left), u = std::uint8_t(value - aboveByte),
                           p = std::uint8_t(value - paethPredictor(left, aboveByte, aboveLeft));
        out.none[i] = n;
        out.sub[i] = s;
        out.up[i] = u;
        out.paeth[i] = p;
        none += distanceFromZero(n);
        sub += distanceFromZero(s);
        up += distanceFromZero(u);
        paeth += distanceFromZero(p);
    }
    sums[0] += none;
    sums[1] += sub;
    sums[2] += up;
    sums[3] += paeth;
}

constexpr PngFilter kOrder[4] = {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Paeth};

}  // namespace

PngRowFilter::PngRowFilter(std::size_t width) : m_width(width), m_zeros(width, 0u)
{
    for (std::vector<std::uint32_t>& row : m_rows)
        row.assign(width + 1, 0u);
}

PngFilter PngRowFilter::filter(const std::uint32_t* row, const std::uint32_t* above)
{
    const auto* x = reinterpret_cast<const std::uint8_t*>(row);
    const auto* up = reinterpret_cast<const std::uint8_t*>(above ? above : m_zeros.data());
    auto* none = reinterpret_cast<std::uint8_t*>(m_rows[0].data() + 1);
    auto* sub = reinterpret_cast<std::uint8_t*>(m_rows[1].data() + 1);
    auto* upOut = reinterpret_cast<std::uint8_t*>(m_rows[2].data() + 1);
    auto* paeth = reinterpret_cast<std::uint8_t*>(m_rows[3].data() + 1);
    const std::size_t bytes = m_width * 4;
    unsigned sums[4] = {0, 0, 0, 0};
    // The first pixel has no left neighbour: zeros stand in, so sub keeps
    // the byte and Paeth predicts from above.
    for (std::size_t i = 0; i < bytes && i < 4; ++i) {
        const std::uint8_t v = x[i], u = std::uint8_t(x[i] - up[i]);
        none[i] = sub[i] = v;
        upOut[i] = paeth[i] = u;
        sums[0] += distanceFromZero(v);
        sums[1] += distanceFromZero(v);
        sums[2] += distanceFromZero(u);
        sums[3] += distanceFromZero(u);
    }
    filterFromSecondPixel(x, up, {none, sub, upOut, paeth}, bytes, sums);
    m_chosen = 0;
    for (int f = 1; f < 4; ++f)
        if (sums[f] < sums[m_chosen])
            m_chosen = f;
    return kOrder[m_chosen];
}

}  // namespace Gdiplus
