#pragma once

// Where a run of changes fell, finer than the box around them: the rows are
// cut into bands of kRows, and each band keeps the box around the changed
// pixels in its rows. A stroke along a diagonal changes a thin line across
// a large box; the view composes the bands' boxes rather than the box.

#include "paintcore/memory/image/il_tile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace paintcore {

class DamageBands {
public:
    static constexpr int kRowsLog2 = 4;
    static constexpr int kRows = 1 << kRowsLog2;
    // More bands than this stop describing the changes (a box far from the
    // others would otherwise spread the bands over millions of rows).
    static constexpr int32_t kMaxBands = 4096;

    // Adds the pixels of `box` (x and y only; a box without pixels adds
    // nothing).
    void add(const ilTile& box)
    {
        if (box.nx <= 0 || box.ny <= 0 || untrusted)
            return;
        // Arithmetic shifts: rows above 0 fall in bands below 0.
        const int32_t first = box.y >> kRowsLog2, last = (box.y + box.ny - 1) >> kRowsLog2;
        if ((first < origin || last - origin >= int32_t(bands.size())) && !reach(first, last))
            return;
        const int32_t x0 = box.x, x1 = box.x + box.nx - 1, y1 = box.y + box.ny - 1;
        Band* band = bands.data() + (first - origin);
        if (first == last) {
            widen(*band, x0, x1, box.y, y1);
            return;
        }
        widen(band[0], x0, x1, box.y, (first + 1) * kRows - 1);
        for (int32_t i = 1; i < last - first; ++i)
            widen(band[i], x0, x1, (first + i) * kRows, (first + i + 1) * kRows - 1);
        widen(band[last - first], x0, x1, last * kRows, y1);
    }

    // Forgets every change; the bands describe the changes from here on.
    void clear();
    // The bands miss changes made before now, until the next clear.
    void distrust()
    {
        untrusted = true;
        bands.clear();
    }
    bool trusted() const { return !untrusted; }

    // Boxes (z 0, nz 1) that together hold every pixel added since the last
    // clear and lie inside the box around them, in order of rows: a band's
    // box each, neighbours joined when their joint box is little larger than
    // the two. Nothing when the bands are not trusted.
    void boxes(std::vector<ilTile>& out) const;

private:
    struct Band {
        int32_t x0, x1, y0, y1;  // inclusive; x1 < x0 when the band holds nothing
    };
    static Band none() { return Band{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}; }
    static void widen(Band& band, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
    {
        band.x0 = band.x0 < x0 ? band.x0 : x0;
        band.x1 = band.x1 > x1 ? band.x1 : x1;
        band.y0 = band.y0 < y0 ? band.y0 : y0;
        band.y1 = band.y1 > y1 ? band.y1 : y1;
    }
    // Makes room for bands first to last; false (and untrusted) when that
    // would take more than kMaxBands.
    bool reach(int32_t first, int32_t last);

    std::vector<Band> bands;  // bands[i] is band origin + i
    int32_t origin = 0;
    bool untrusted = false;
};

// Boxes added one after another that mostly fall in the band of rows of the
// box before, as a stroke's dabs do: gathered while they stay in one band and
// added to the bands when they leave it. Within one band's rows the union is
// the same whichever way it is taken, so the bands come out as if each box
// were added alone. Nothing is kept without bands.
class DamageBandRun {
public:
    explicit DamageBandRun(DamageBands* into) : bands(into) {}
    ~DamageBandRun() { flush(); }
    DamageBandRun(const DamageBandRun&) = delete;
    DamageBandRun& operator=(const DamageBandRun&) = delete;

    void add(const ilTile& box)
    {
        if (!bands || box.nx <= 0 || box.ny <= 0)
            return;
        const int32_t x1 = box.x + box.nx - 1, y1 = box.y + box.ny - 1;
        const int32_t band = box.y >> DamageBands::kRowsLog2;
        const bool oneBand = (y1 >> DamageBands::kRowsLog2) == band;
        if (held && oneBand && band == runBand) {
            runX0 = std::min(runX0, box.x);
            runX1 = std::max(runX1, x1);
            runY0 = std::min(runY0, box.y);
            runY1 = std::max(runY1, y1);
            return;
        }
        flush();
        if (!oneBand) {
            bands->add(box);
            return;
        }
        held = true;
        runBand = band;
        runX0 = box.x;
        runX1 = x1;
        runY0 = box.y;
        runY1 = y1;
    }
    void flush()
    {
        if (held)
            bands->add(ilTile(runX0, runY0, 0, runX1 - runX0 + 1, runY1 - runY0 + 1, 1));
        held = false;
    }

private:
    DamageBands* bands;
    bool held = false;
    int32_t runBand = 0, runX0 = 0, runX1 = 0, runY0 = 0, runY1 = 0;
};

}  // namespace paintcore
