#pragma once

// One sub-line's coverage from its sorted crossings, shared by the polygon
// fill's two roads so that both give every pixel the same share.

namespace paintcore {

// Pairs of crossings shorter than this give nothing.
constexpr float kShortestPair = 1.0f / 255.0f;

// Pairs of sorted crossings (pixel units from the line's start, at least 0)
// as `pixel(p, share)` for each pixel an edge passes through and
// `run(first, last)` for the whole pixels between (255 each), in increasing
// order of pixel. A pixel where one pair ends and the next begins is given
// twice. Pairs shorter than 1/255 of a pixel give nothing.
template <typename Pixel, typename Run>
void WalkSubLine(const float* crossings, int count, Pixel&& pixel, Run&& run)
{
    for (int i = 0; i + 1 < count; i += 2) {
        const float a = crossings[i];
        const float b = crossings[i + 1];
        if (b - a < kShortestPair)
            continue;
        const int pa = int(a);
        const int pb = int(b);
        if (pa == pb) {
            pixel(pa, int((b - a) * 255.0f));
            continue;
        }
        pixel(pa, int((1.0f - (a - float(pa))) * 255.0f));
        if (pb - pa > 1)
            run(pa + 1, pb - 1);
        pixel(pb, int((b - float(pb)) * 255.0f));
    }
}

}  // namespace paintcore
