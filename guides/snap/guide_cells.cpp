/*
 * Records marks in two forms at once, one byte per 32-pixel cell and a short list of merged boxes,
 * and lets the queries use whichever covers fewer pixels. reset sizes the grid and comes first,
 * since every mark is clipped to the size it sets. mark and markSegment feed both forms through
 * markCells and keepBox, while unite combines the bytes itself and passes on only the boxes. Once
 * the list grows too long it is dropped and the cells alone answer, until reset or markAll makes
 * the list complete again.
 */
#include "guides/snap/guide_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Cuts the segment to the box [left, right] x [top, bottom]; false when
// nothing of it lies inside (or a coordinate is not a number).
bool clipSegment(float& x0, float& y0, float& x1, float& y1, float left, float top, float right, float bottom)
{
    // Infinite ends are refused too: their differences would give NaN below, and markSegment later
    // converts the results to int.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    // A point of the segment is start + t * (dx, dy), and each edge demands p * t <= q. For x from
    // -10 to 30 in a box from 0 to 20, the left edge gives t0 = -10 / -40 = 0.25 and the right one
    // t1 = 30 / 40 = 0.75, so x is cut to 0..20.
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x0) - left, double(right) - x0, double(y0) - top, double(bottom) - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is either wholly beyond it or not limited by it, and
        // dividing by p would fail. A single point takes this branch for all four edges.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is copied because x0 and y0 are overwritten before the end is worked out from
    // them.
    const float sx = x0, sy = y0;
    x0 = float(sx + t0 * dx);
    y0 = float(sy + t0 * dy);
    x1 = float(sx + t1 * dx);
    y1 = float(sy + t1 * dy);
    return true;
}

// Widened before multiplying, so a large box does not overflow int.
int64_t area(const ilTile& box) { return box.empty() ? 0 : int64_t(box.nx) * box.ny; }

int64_t area(const std::vector<ilTile>& boxes)
{
    int64_t sum = 0;
    for (const ilTile& box : boxes)
        sum += area(box);
    return sum;
}

// Joins any two boxes whose joint box holds no more pixels than they do
// apart (a box inside another, equal boxes, neighbours of one height or
// width), until no two are left so.
void mergeBoxes(std::vector<ilTile>& boxes)
{
    // The search starts over after each join, because the grown box may now join one already
    // passed over. Each join removes a box, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const ilTile joint = ilTile::unite(boxes[i], boxes[j]);
                // Two 10 x 10 boxes side by side join (200 <= 200); touching only at a corner they
                // stay apart (400 > 200). An overlap is counted twice on the right, so a joint box
                // may take in a few pixels that neither box held.
                if (area(joint) <= area(boxes[i]) + area(boxes[j])) {
                    boxes[i] = joint;
                    boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
    }
}

}  // namespace

void ZnGuideCells::reset(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Rounded up so that a partial cell at the edge counts: a width of 100 gives 131 / 32 = 4
    // columns, the last only 4 pixels wide.
    m_columns = (m_width + kCell - 1) / kCell;
    m_rows = (m_height + kCell - 1) / kCell;
    m_marked.assign(std::size_t(m_columns) * std::size_t(m_rows), 0);
    m_boxes.clear();
    // An empty list describes an unmarked picture exactly, so a list given up earlier is valid
    // again.
    m_boxesKnown = true;
}

void ZnGuideCells::markAll()
{
    std::fill(m_marked.begin(), m_marked.end(), uint8_t(1));
    // One box over the whole picture replaces the list, which makes it complete even if it had
    // been given up.
    m_boxes.clear();
    m_boxesKnown = true;
    if (m_width > 0 && m_height > 0)
        m_boxes.push_back(ilTile(0, 0, 0, m_width, m_height, 1));
}

void ZnGuideCells::mark(const ilTile& box)
{
    const ilTile inside =
        ilTile::intersect(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), ilTile(0, 0, 0, m_width, m_height, 1));
    if (inside.nx <= 0 || inside.ny <= 0)
        return;
    // markCells indexes the grid without checks, so it may only be given a box already clipped and
    // not empty.
    markCells(inside);
    keepBox(inside);
}

void ZnGuideCells::keepBox(const ilTile& inside)
{
    // After the list was dropped, a new box alone would claim to cover marks it does not hold.
    if (!m_boxesKnown)
        return;
    m_boxes.push_back(inside);
    mergeBoxes(m_boxes);
    // Counted after merging, so a ninth box that joins another does not cost the list.
    if (m_boxes.size() > kMostBoxes) {
        m_boxes.clear();
        m_boxesKnown = false;
    }
}

void ZnGuideCells::markCells(const ilTile& inside)
{
    // The last pixel, not the one past it, picks the end cell: x = 0 with nx = 32 stays in cell 0,
    // while x = 30 with nx = 4 reaches pixel 33 and so cells 0 and 1.
    const int c0 = inside.x / kCell, c1 = (inside.x + inside.nx - 1) / kCell;
    const int r0 = inside.y / kCell, r1 = (inside.y + inside.ny - 1) / kCell;
    for (int r = r0; r <= r1; ++r)
        std::fill_n(m_marked.begin() + std::ptrdiff_t(r) * m_columns + c0, c1 - c0 + 1, uint8_t(1));
}

void ZnGuideCells::markSegment(float x0, float y0, float x1, float y1, float margin)
{
    // The box is widened by the margin because a segment just outside the picture still reaches
    // into it. Clipping first also bounds the number of pieces for ends far away.
    if (!clipSegment(x0, y0, x1, y1, -margin, -margin, float(m_width) + margin, float(m_height) + margin))
        return;
    // Pieces no longer than half a cell keep each piece's box close to the
    // segment however it slants.
    const float length = std::hypot(x1 - x0, y1 - y0);
    // A segment along an axis lies in the one box of its ends' pieces.
    const bool alongAnAxis = x0 == x1 || y0 == y1;
    // A slanted segment 100 long gives 100 / 16 = 6.25, so 7 pieces.
    const int pieces = alongAnAxis ? 1 : std::max(1, int(std::ceil(length / (kCell / 2))));
    float ax = x0, ay = y0;
    const ilTile picture(0, 0, 0, m_width, m_height, 1);
    ilTile whole;
    for (int i = 1; i <= pieces; ++i) {
        const float t = float(i) / float(pieces);
        const float bx = i == pieces ? x1 : x0 + (x1 - x0) * t, by = i == pieces ? y1 : y0 + (y1 - y0) * t;
        const int left = int(std::floor(std::min(ax, bx) - margin));
        const int top = int(std::floor(std::min(ay, by) - margin));
        const int right = int(std::ceil(std::max(ax, bx) + margin));
        const int bottom = int(std::ceil(std::max(ay, by) + margin));
        // right and bottom are themselves included, hence the + 1: x from 10 to 20 with margin 4
        // gives pixels 6 to 24, a width of 19.
        const ilTile piece = ilTile::intersect(ilTile(left, top, 0, right - left + 1, bottom - top + 1, 1), picture);
        if (!piece.empty()) {
            markCells(piece);
            whole = whole.empty() ? piece : ilTile::unite(whole, piece);
        }
        ax = bx;
        ay = by;
    }
    // The cells were marked piece by piece, but the list gets one box for the segment, so a long
    // slant does not use up the list's few places.
    if (!whole.empty())
        keepBox(whole);
}

void ZnGuideCells::unite(const ZnGuideCells& other)
{
    if (other.m_marked.size() != m_marked.size())
        return;
    for (std::size_t i = 0; i < m_marked.size(); ++i)
        m_marked[i] |= other.m_marked[i];
    // The other's list lacks some of its marks, so this one can no longer be complete; keepBox
    // then ignores whatever follows.
    if (!other.m_boxesKnown) {
        m_boxes.clear();
        m_boxesKnown = false;
    }
    for (const ilTile& box : other.m_boxes)
        keepBox(box);
}

ilTile ZnGuideCells::blockBounds(int side) const
{
    // The bounds start inside out; right stays -1 when no cell is marked.
    int left = m_columns, top = m_rows, right = -1, bottom = -1;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (marked(c, r)) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = std::max(bottom, r);
            }
    if (right < 0 || side <= 0)
        return ilTile();
    return cellBlocks(left, top, right, bottom, side);
}

ilTile ZnGuideCells::cellBlocks(int left, int top, int right, int bottom, int side)
{
    // With side 64, cell 3 (pixels 96 to 127) starts at 96 / 64 * 64 = 64 and ends at (128 + 63) /
    // 64 * 64 = 128.
    auto down = [side](int cell) { return cell * kCell / side * side; };
    auto up = [side](int cell) { return ((cell + 1) * kCell + side - 1) / side * side; };
    return ilTile(down(left), down(top), 0, up(right) - down(left), up(bottom) - down(top), 1);
}

int64_t ZnGuideCells::markedPixels() const
{
    int64_t sum = 0;
    // Without columns there is no last cell to read below.
    if (m_columns == 0)
        return sum;
    const int lastWidth = m_width - (m_columns - 1) * kCell;
    for (int r = 0; r < m_rows; ++r) {
        const uint8_t* row = m_marked.data() + std::size_t(r) * m_columns;
        int64_t width = 0;
        for (int c = 0; c < m_columns; ++c)
            width += row[c] ? kCell : 0;
        // The last column was counted as a full cell: at a width of 100 it holds 4 pixels, so 28
        // are taken off again.
        if (row[m_columns - 1])
            width += lastWidth - kCell;
        sum += width * std::min(kCell, m_height - r * kCell);
    }
    return sum;
}

std::vector<ilTile> ZnGuideCells::coverBoxes() const
{
    // Overlapping boxes count their shared pixels twice here; on a tie the cells win, whose boxes
    // do not overlap.
    if (m_boxesKnown && area(m_boxes) < markedPixels())
        return m_boxes;
    return boxes();
}

std::vector<ilTile> ZnGuideCells::blockBoxes(int side) const
{
    if (!m_boxesKnown || side <= 0) {
        const ilTile bounds = blockBounds(side);
        return bounds.empty() ? std::vector<ilTile>() : std::vector<ilTile>{bounds};
    }
    // The marked cells are those of the boxes, whose bounds are theirs.
    if (m_boxes.empty())
        return {};
    std::vector<ilTile> blocks;
    int left = m_columns, top = m_rows, right = -1, bottom = -1;
    for (const ilTile& box : m_boxes) {
        const int c0 = box.x / kCell, r0 = box.y / kCell;
        const int c1 = (box.x + box.nx - 1) / kCell, r1 = (box.y + box.ny - 1) / kCell;
        blocks.push_back(cellBlocks(c0, r0, c1, r1, side));
        left = std::min(left, c0);
        top = std::min(top, r0);
        right = std::max(right, c1);
        bottom = std::max(bottom, r1);
    }
    // Thin boxes apart from each other may round out to the same blocks, so they are merged again
    // before the areas are compared.
    mergeBoxes(blocks);
    const ilTile bounds = cellBlocks(left, top, right, bottom, side);
    if (area(blocks) < area(bounds))
        return blocks;
    return {bounds};
}

std::vector<ilTile> ZnGuideCells::boxes() const
{
    // Runs of each row; a run equal to one of the row above grows that box.
    std::vector<ilTile> out;
    // Indices into out: the boxes that reach down to the row before, and those that the present
    // row started or grew.
    std::vector<std::size_t> above, current;
    for (int r = 0; r < m_rows; ++r) {
        current.clear();
        const uint8_t* row = m_marked.data() + std::size_t(r) * m_columns;
        for (int c = 0; c < m_columns;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < m_columns && row[c])
                ++c;
            const int x = start * kCell, nx = std::min(c * kCell, m_width) - x;
            const int y = r * kCell, ny = std::min(y + kCell, m_height) - y;
            std::size_t index = out.size();
            // Only a run of the same x and width that touches the box's lower end grows it. In a
            // picture 100 wide, cells 1 and 2 marked in two full rows give one 64 x 64 box; cells
            // 1 to 3 in the next row are 68 wide and start a new one.
            for (std::size_t k : above)
                if (out[k].x == x && out[k].nx == nx && out[k].y + out[k].ny == y)
                    index = k;
            if (index == out.size())
                out.push_back(ilTile(x, y, 0, nx, ny, 1));
            else
                out[index].ny += ny;
            current.push_back(index);
        }
        above.swap(current);
    }
    return out;
}
