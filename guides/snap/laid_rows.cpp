/*
 * Measures the painted stretch of each row of a picture, lays those stretches behind another
 * picture, and later wipes just the pixels they covered. The runs from paintedRowRuns() go into
 * layBehind() together with the picture they were measured on. ZnLaidRows remembers the covered
 * columns by destination row until clear() zeroes them. Pixels are read as packed 32-bit values,
 * with rows following each other without padding.
 */
#include "guides/snap/laid_rows.h"

#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/coverage_spans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const std::uint32_t* pixelsOf(ilMBMemoryImg* image) { return static_cast<const std::uint32_t*>(image->getBuffer()); }

}  // namespace

std::vector<ZnRowRun> paintedRowRuns(ilMBMemoryImg* picture)
{
    const int w = picture->getXsize(), h = picture->getYsize();
    const std::uint32_t* pixels = pixelsOf(picture);
    std::vector<ZnRowRun> runs(std::size_t(std::max(h, 0)));
    for (int r = 0; r < h; ++r) {
        const std::uint32_t* row = pixels + std::size_t(r) * std::size_t(w);
        int first = 0;
        while (first < w && row[first] == 0)
            ++first;
        // A row without paint keeps the empty {0, 0} run the vector was filled with.
        if (first == w)
            continue;
        // The walk back needs no bounds test, because the pixel at first is not zero and stops it.
        // A row 0 0 5 7 0 gives {2, 4}.
        int last = w;
        while (row[last - 1] == 0)
            --last;
        runs[std::size_t(r)] = {first, last};
    }
    return runs;
}

void ZnLaidRows::layBehind(ilMBMemoryImg* picture, ilMBMemoryImg* source, const std::vector<ZnRowRun>& runs, int x,
                           int y)
{
    const int w = picture->getXsize(), h = picture->getYsize();
    const int sw = source->getXsize(), sh = std::min(source->getYsize(), int(runs.size()));
    const int top = std::max(y, 0), bottom = std::min(y + sh, h);
    if (top >= bottom)
        return;
    auto* pixels = static_cast<std::uint32_t*>(picture->getBuffer());
    const std::uint32_t* from = pixelsOf(source);
    // Rows already kept stay kept: the runs are widened to take in both.
    if (m_rows.empty())
        m_top = top;
    const int keptTop = std::min(m_top, top);
    const int keptBottom = std::max(m_top + int(m_rows.size()), bottom);
    // Rows new at the top go in front as empty runs, so index 0 still means row m_top. With rows
    // 10 to 14 kept and 8 to 11 laid now, two go in front and the list grows to seven, rows 8 to
    // 14.
    m_rows.insert(m_rows.begin(), std::size_t(m_top - keptTop), ZnRowRun());
    m_rows.resize(std::size_t(keptBottom - keptTop));
    m_top = keptTop;
    for (int py = top; py < bottom; ++py) {
        const int r = py - y;
        const ZnRowRun run = runs[std::size_t(r)];
        // Cut in picture columns; first - x below turns the result back into a source column. With
        // x = -3 and a run {1, 8} the picture gets columns 0 to 4, read from source column 3 on.
        const int first = std::max(x + run.first, 0), last = std::min(x + run.last, w);
        if (first >= last)
            continue;
        paintcore::SpanBehind(pixels + std::size_t(py) * std::size_t(w) + first,
                              from + std::size_t(r) * std::size_t(sw) + (first - x), last - first);
        ZnRowRun& kept = m_rows[std::size_t(py - m_top)];
        // An empty kept run is replaced, not united: its 0 would stretch the run to the left edge.
        kept = kept.first >= kept.last ? ZnRowRun{first, last}
                                       : ZnRowRun{std::min(kept.first, first), std::max(kept.last, last)};
    }
}

void ZnLaidRows::clear(ilMBMemoryImg* picture)
{
    const int w = picture ? picture->getXsize() : 0, h = picture ? picture->getYsize() : 0;
    auto* pixels = picture ? static_cast<std::uint32_t*>(picture->getBuffer()) : nullptr;
    for (std::size_t i = 0; pixels && i < m_rows.size(); ++i) {
        const int py = m_top + int(i);
        // Cut again here, since the runs were cut to the picture they were laid on. Without a
        // picture the runs are only forgotten.
        const int first = std::max(m_rows[i].first, 0), last = std::min(m_rows[i].last, w);
        if (py < 0 || py >= h || first >= last)
            continue;
        std::memset(pixels + std::size_t(py) * std::size_t(w) + first, 0, std::size_t(last - first) * 4);
    }
    m_rows.clear();
    m_top = 0;
}
