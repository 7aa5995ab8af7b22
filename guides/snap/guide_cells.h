#pragma once
// Where a guide's view-sized picture may hold paint. The picture is cut
// into square cells; a box marks every cell it reaches, and the marked cells
// come back as a few boxes (runs along a row of cells, equal runs of
// consecutive rows joined), so that a redraw erases and composes those
// boxes instead of the whole view.
#include "paintcore/memory/image/il_tile.h"

class ilMBMemoryImg;

#include <cstdint>
#include <vector>

class ZnGuideCells {
public:
    static constexpr int kCell = 32;

    // Nothing marked over a picture of width x height.
    void reset(int width, int height);
    void markAll();
    // A box of picture pixels; what lies outside the picture is left out.
    void mark(const ilTile& box);
    // The cells within `margin` of the segment from (x0, y0) to (x1, y1).
    void markSegment(float x0, float y0, float x1, float y1, float margin);
    // Marks every cell `other` marks (over a picture of the same size).
    void unite(const ZnGuideCells& other);
    bool marked(int column, int row) const { return m_marked[std::size_t(row) * m_columns + column] != 0; }
    bool sameSize(int width, int height) const { return m_width == width && m_height == height; }
    // The marked cells as boxes clipped to the picture, none overlapping.
    std::vector<ilTile> boxes() const;
    // The box of whole blocks of side x side pixels, laid from the
    // picture's corner, that holds every marked cell (it may reach past the
    // picture's edges); empty when none is marked.
    ilTile blockBounds(int side) const;

private:
    int m_width = 0, m_height = 0, m_columns = 0, m_rows = 0;
    std::vector<uint8_t> m_marked;
};

// Bands of ZnGuideCells::kCell rows of a four-channel picture, each as wide
// as its rows' paint reaches: together they hold every pixel that is not
// clear, so that laying the picture over another need only lay the bands.
std::vector<ilTile> paintedRowBands(ilMBMemoryImg* picture);
