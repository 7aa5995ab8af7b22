/*
 * Creates filters by kind, holds the source rectangle from Begin to End, and reads source words
 * for the kinds' sampling code. A position first goes through the edge rule, kept as a function
 * pointer, which may move it in place or reject it; only then is the pixel reader asked for an
 * address. Begin has to come before such reads, because it sets the reader and the rectangle they
 * rely on.
 */
#include "paintcore/memory/resample/resample_filter.h"

#include "paintcore/memory/resample/resample_filters.h"

#include <atomic>
#include <cstring>

namespace paintcore {

bool insideRule(const ResampleFilter& f, int& ix, int& iy)
{
    return ix >= f.x0 && ix < f.x1 && iy >= f.y0 && iy < f.y1;
}

bool clampRule(const ResampleFilter& f, int& ix, int& iy)
{
    // The right and lower bounds are exclusive, hence the - 1: with x0 = 0 and x1 = 10, an ix of
    // 12 becomes 9.
    ix = ix < f.x0 ? f.x0 : (ix >= f.x1 ? f.x1 - 1 : ix);
    iy = iy < f.y0 ? f.y0 : (iy >= f.y1 ? f.y1 - 1 : iy);
    return true;
}

// The remainder truncates towards zero; adding the size once more and taking
// it again gives the mathematical modulo.
bool wrapRule(const ResampleFilter& f, int& ix, int& iy)
{
    // With x0 = 0 and width 10, -3 leaves remainder -3, then 7; -20 leaves 0, then 10, which the
    // second remainder brings back to 0. Positions already inside skip the divisions.
    if (ix < f.x0 || ix >= f.x1)
        ix = f.x0 + (f.width + (ix - f.x0) % f.width) % f.width;
    if (iy < f.y0 || iy >= f.y1)
        iy = f.y0 + (f.height + (iy - f.y0) % f.height) % f.height;
    return true;
}

ResampleFilter::ResampleFilter(int k, int w, int h) : kind(k), windowWidth(w), windowHeight(h), edgeFunction(insideRule)
{}

ky::RefPtr<ResampleFilter> ResampleFilter::Create(int kind, int edgeMode)
{
    ky::RefPtr<ResampleFilter> filter;
    switch (kind) {
    case Nearest:
        filter = new NearestFilter;
        break;
    case Bilinear:
        filter = new BilinearFilter;
        break;
    case Bicubic:
        filter = new BicubicFilter;
        break;
    case WidenedCubic:
        filter = new LanczosFilter;
        break;
    case Solid:
        filter = new SolidFilter;
        break;
    default:
        // Returns the null pointer here, before the SetEdgeMode call below would go through it.
        return filter;
    }
    filter->SetEdgeMode(edgeMode);
    return filter;
}

ky::RefPtr<ResampleFilter> ResampleFilter::Clone(const ResampleFilter& filter)
{
    ky::RefPtr<ResampleFilter> copy = Create(filter.kind, filter.edgeMode);
    // Kinds with a fixed window refuse Init and keep their own, so its result is not checked. The
    // copy is not begun and has no source yet.
    if (copy)
        copy->Init(filter.windowWidth, filter.windowHeight);
    return copy;
}

bool ResampleFilter::Init(int w, int h)
{
    windowWidth = w;
    windowHeight = h;
    return true;
}

bool ResampleFilter::Begin(const kyTiledImage::PixelReader* reader, int left, int top, int right, int bottom)
{
    // Refusing a second Begin keeps the source and rectangle unchanged until End.
    if (begun)
        return false;
    source = reader;
    x0 = left;
    y0 = top;
    x1 = right;
    y1 = bottom;
    width = right - left;
    height = bottom - top;
    static std::atomic<uint64_t> begins{0};
    // fetch_add returns the old count, so the first Begin gets 1 and 0 stays free to mean not
    // begun. Relaxed order is enough, since only the number's uniqueness matters.
    beginNumber = begins.fetch_add(1, std::memory_order_relaxed) + 1;
    begun = true;
    return true;
}

bool ResampleFilter::End()
{
    if (!begun)
        return false;
    begun = false;
    beginNumber = 0;
    return true;
}

void ResampleFilter::SetEdgeMode(int mode)
{
    edgeMode = mode;
    if (mode == Transparent)
        edgeFunction = insideRule;
    else if (mode == Clamp)
        edgeFunction = clampRule;
    else if (mode == Wrap)
        edgeFunction = wrapRule;
}

uint8_t ResampleFilter::byteAt(int ix, int iy) const
{
    if (!edgeFunction(*this, ix, iy))
        return 0;
    return *static_cast<const uint8_t*>(source->pixelAddress(ix, iy));
}

uint32_t ResampleFilter::wordAt(int ix, int iy) const
{
    if (!edgeFunction(*this, ix, iy))
        return 0;
    uint32_t word;
    std::memcpy(&word, source->pixelAddress(ix, iy), sizeof word);
    return word;
}

bool ResampleFilter::wordRun(int ix, int iy, int count, uint32_t* out) const
{
    // Inside the source every edge rule leaves a position as it is.
    if (ix < x0 || ix + count > x1 || iy < y0 || iy >= y1)
        return false;
    const void* address = nullptr;
    switch (source->runAddress(ix, iy, count, &address)) {
    case kyTiledImage::PixelReader::Contiguous:
        // The usual lengths as fixed-size copies, which compile to moves.
        if (count == 4)
            std::memcpy(out, address, 4 * sizeof(uint32_t));
        else if (count == 2)
            std::memcpy(out, address, 2 * sizeof(uint32_t));
        else
            std::memcpy(out, address, size_t(count) * sizeof(uint32_t));
        return true;
    // One stored word stands for the whole run, so it is read once and copied to each place.
    case kyTiledImage::PixelReader::Repeated: {
        uint32_t word;
        std::memcpy(&word, address, sizeof word);
        for (int i = 0; i < count; ++i)
            out[i] = word;
        return true;
    }
    default:
        return false;
    }
}

void ResampleFilter::SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    for (int k = 0; k < count; ++k, u += du, v += dv)
        SamplePixel(out[k], u, v);
}

void ResampleFilter::SampleBatch(const PixelSample* samples, int count) const
{
    for (int k = 0; k < count; ++k)
        SamplePixel(*samples[k].out, samples[k].u, samples[k].v);
}

}  // namespace paintcore
