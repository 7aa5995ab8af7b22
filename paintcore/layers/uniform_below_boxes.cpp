/*
 * Cuts a damaged box into tiles according to which pages below hold a single value. The page
 * directory is first read into a grid of kinds; neighbouring equal kinds in a row then merge into
 * runs, and a row with the same runs as the one above lengthens the boxes already made. The result
 * is built aside and replaces the caller's list only on success.
 */
#include "paintcore/layers/uniform_below_boxes.h"

#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/memory/smart/smart_page_directory.h"

#include <algorithm>
#include <cstdint>

namespace paintcore {

namespace {

// A page's class: the value it holds throughout, or kMixed.
constexpr int64_t kMixed = -1;

// Integer division truncates towards zero, so negative values are rounded up in magnitude first:
// -1 gives minus one page side, where plain division would give 0.
int FloorToPage(int v)
{
    return v >= 0 ? v / kSmartPageSide * kSmartPageSide
                  : -((-v + kSmartPageSide - 1) / kSmartPageSide) * kSmartPageSide;
}

// Rows merge only when edges and kinds both match, so a box cannot span two different values.
struct Run {
    int x0, x1;
    int64_t kind;
    bool operator==(const Run& other) const { return x0 == other.x0 && x1 == other.x1 && kind == other.kind; }
};

}  // namespace

bool SplitAtUniformPages(ilSmartImage* below, const ilTile& damage, std::vector<ilTile>& boxes)
{
    if (!below || damage.empty())
        return false;
    const int gridX = FloorToPage(damage.x), gridY = FloorToPage(damage.y);
    // Counted from the grid line, not from the damage: a box two wide that starts one pixel before
    // a page edge touches two columns.
    const int columns = (damage.x + damage.nx - gridX + kSmartPageSide - 1) / kSmartPageSide;
    const int rows = (damage.y + damage.ny - gridY + kSmartPageSide - 1) / kSmartPageSide;
    // A page the walk does not name stays mixed: it is copied.
    std::vector<int64_t> kinds(size_t(columns) * size_t(rows), kMixed);
    {
        SmartPageWalk walk(below->pageDirectory(), damage.x, damage.y, damage.nx, damage.ny, false, false);
        int px = 0, py = 0;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            const int column = (px - gridX) / kSmartPageSide, row = (py - gridY) / kSmartPageSide;
            // An entry outside the grid would index outside `kinds`, so it is dropped here.
            if (px < gridX || py < gridY || column >= columns || row >= rows || !entry->isSolid())
                continue;
            kinds[size_t(row) * size_t(columns) + size_t(column)] = int64_t(entry->solidValue());
        }
    }
    const int64_t first = kinds.front();
    const bool oneValue =
        first != kMixed && std::all_of(kinds.begin(), kinds.end(), [&](int64_t k) { return k == first; });
    if (oneValue || std::none_of(kinds.begin(), kinds.end(), [](int64_t k) { return k != kMixed; }))
        return false;
    std::vector<ilTile> split;
    std::vector<Run> previous;
    size_t previousFirst = 0;
    for (int row = 0; row < rows; ++row) {
        const int y0 = std::max(damage.y, gridY + row * kSmartPageSide);
        const int y1 = std::min(damage.y + damage.ny, gridY + (row + 1) * kSmartPageSide);
        std::vector<Run> runs;
        for (int column = 0; column < columns; ++column) {
            const int64_t kind = kinds[size_t(row) * size_t(columns) + size_t(column)];
            const int x0 = std::max(damage.x, gridX + column * kSmartPageSide);
            const int x1 = std::min(damage.x + damage.nx, gridX + (column + 1) * kSmartPageSide);
            // Mixed pages merge with each other as well, since they share one kind.
            if (!runs.empty() && runs.back().kind == kind)
                runs.back().x1 = x1;
            else
                runs.push_back(Run{x0, x1, kind});
        }
        // Run i of this row belongs to the box at previousFirst + i, which now reaches down to y1.
        // Both `previous` and previousFirst stay as they are, so a third equal row extends the
        // same boxes.
        if (runs == previous) {
            for (size_t i = 0; i < runs.size(); ++i)
                split[previousFirst + i].ny = y1 - split[previousFirst + i].y;
            continue;
        }
        previousFirst = split.size();
        for (const Run& run : runs)
            split.push_back(ilTile(run.x0, y0, 0, run.x1 - run.x0, y1 - y0, 1));
        previous = std::move(runs);
    }
    boxes = std::move(split);
    return true;
}

}  // namespace paintcore
