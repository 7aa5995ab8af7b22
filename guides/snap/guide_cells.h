#pragma once
// Where a guide's view-sized picture may hold paint. The picture is cut
// into square cells; a box marks every cell it reaches, and the marked cells
// come back as a few boxes (runs along a row of cells, equal runs of
// consecutive rows joined), so that a redraw erases and composes those
// boxes instead of the whole view.
//
// Beside the cells it keeps the few boxes it was marked with (each segment
// as the box of its pieces), merged where that costs no pixel: a guide of
// long straight lines along the axes lies in a few thin boxes, far fewer
// pixels than the cells they cross.
#include "paintcore/memory/image/il_tile.h"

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

    // Boxes (clipped to the picture) that hold every marked pixel: the
    // marked boxes when they are known and hold fewer pixels than the cells,
    // else boxes(). They may overlap, so they suit only work that may be
    // done twice over a pixel (composing, copying).
    std::vector<ilTile> coverBoxes() const;
    // Boxes of whole blocks of side x side pixels, laid from the picture's
    // corner, that hold every marked cell: each marked box's blocks when
    // they are known and hold fewer pixels than blockBounds, else that one
    // box. None when nothing is marked.
    std::vector<ilTile> blockBoxes(int side) const;

private:
    int m_width = 0, m_height = 0, m_columns = 0, m_rows = 0;
    std::vector<uint8_t> m_marked;
    // The boxes marked, merged; given up (m_boxesKnown false) past kMostBoxes.
    static constexpr std::size_t kMostBoxes = 8;
    std::vector<ilTile> m_boxes;
    bool m_boxesKnown = true;
    void markCells(const ilTile& inside);
    // The pixels of the marked cells (inside the picture).
    int64_t markedPixels() const;
    // The whole blocks that hold the cells from (left, top) to (right, bottom).
    static ilTile cellBlocks(int left, int top, int right, int bottom, int side);
    void keepBox(const ilTile& inside);
};
