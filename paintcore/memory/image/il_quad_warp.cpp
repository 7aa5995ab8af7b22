// The picture mapped onto a four-corner shape of a caller's buffer.

#include "paintcore/memory/image/il_bspline_table.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_picture_view.h"
#include "paintcore/memory/image/il_pixel_blend.h"

#include <memory>

// Draws the picture into the w x h buffer by going through the destination pixels and asking a
// solver where each one comes from in the source. MapPoint turns (column, row) into source pixel
// coordinates, and the picture's minify filter decides how the pixel there is read. Destination
// pixels with no source position, or one the filter cannot serve, keep their old content, so the
// caller prepares the background. The result is 0 whether or not anything was drawn.
int ilMBMemoryImg::warpToQuad(const Quad& quad, void* out, int w, int h, int perspective, double xBias, double yBias)
{
    bsplineWeights();
    refreshForRead();
    const int channels = csize;
    const int filter = minifyFilter;
    const uint8_t* data = static_cast<const uint8_t*>(getBuffer());
    // Three filters exist, numbered 0 to 2, and only 8-bit pictures of one or four channels can be
    // sampled; for the rest the buffer stays untouched.
    if (!out || !data || dataType != ilUInt8 || (channels != 4 && channels != 1) || filter < 0 || filter > 2)
        return 0;
    const float width = static_cast<float>(xsize), height = static_cast<float>(ysize);
    std::unique_ptr<QuadSolver> solver;
    // On a parallelogram the bilinear and projective mappings are the same affine one, so the
    // projective solver serves it even when perspective is 0.
    if (perspective == 0 && !quad.isParallelogram())
        solver = std::make_unique<CornerWarpSolver>(width, height, xBias, yBias, quad);
    else
        solver = std::make_unique<PerspectiveWarpSolver>(width, height, xBias, yBias, quad);
    const ilPictureView view{data, xsize, ysize};
    const uint32_t* weights = bsplineWeights();
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            float u = static_cast<float>(j), v = static_cast<float>(i);
            if (!solver->MapPoint(u, v))
                continue;
            // Widened before the multiplication, so a large buffer does not overflow int.
            const size_t index = static_cast<size_t>(i) * w + j;
            if (filter == ilFilterNearest) {
                // Truncation gives a column from 0 up for anything above -1.
                const float cu = u + 0.5f, cv = v + 0.5f;
                if (cu > -1 && cu < width && cv > -1 && cv < height)
                    storePixel(out, channels, index, view.pixel(channels, static_cast<int>(cu), static_cast<int>(cv)));
                continue;
            }
            // Positions left of or below the picture (whose truncation would
            // give column or row 0 with a negative fraction), far outside it,
            // or not a number leave the pixel as it is.
            if (!(u >= 0 && u < width && v >= 0 && v < height))
                continue;
            const int xi = static_cast<int>(u), yi = static_cast<int>(v);
            // The fraction becomes a weight from 0 to 254: u = 10.5 gives xi = 10 and fx = 127.
            const uint32_t fx = static_cast<uint32_t>(static_cast<int>((u - static_cast<float>(xi)) * 255));
            const uint32_t fy = static_cast<uint32_t>(static_cast<int>((v - static_cast<float>(yi)) * 255));
            if (filter == ilFilterBilinear) {
                const bool inX = xi >= 0 && xi < xsize - 1, inY = yi >= 0 && yi < ysize - 1;
                if (inX && inY) {
                    const uint32_t a = view.pixel(channels, xi, yi), b = view.pixel(channels, xi + 1, yi);
                    const uint32_t c = view.pixel(channels, xi, yi + 1), d = view.pixel(channels, xi + 1, yi + 1);
                    storePixel(out, channels, index,
                               channels == 4 ? bilinear4(a, b, c, d, fx, fy) : bilinear1(a, b, c, d, fx, fy));
                } else if (channels == 4) {
                    // At the last column or row the missing taps are transparent.
                    const bool lastX = xi == xsize - 1, lastY = yi == ysize - 1;
                    if ((lastX && (inY || lastY)) || (lastY && inX)) {
                        const uint32_t a = view.word(xi, yi);
                        const uint32_t b = inX ? view.word(xi + 1, yi) : 0;
                        const uint32_t c = inY ? view.word(xi, yi + 1) : 0;
                        storePixel(out, 4, index, bilinear4(a, b, c, 0, fx, fy));
                    }
                }
                continue;
            }
            // The cubic reads columns xi - 1 to xi + 2 and is told not to clamp, so in a picture 8
            // wide only xi from 1 to 5 is drawn.
            if (xi > 0 && xi < xsize - 2 && yi > 0 && yi < ysize - 2)
                storePixel(out, channels, index, cubicSample(view, channels, xi, yi, weights[fx], weights[fy], false));
        }
    }
    return 0;
}
