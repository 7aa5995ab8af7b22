/*
 * Rounds a box's origin down and its extent up to multiples of 128, in place, and returns the same
 * box.
 */
#include "paintcore/fills/align_box_to_128.h"

namespace paintcore {
namespace {

constexpr int32_t kPage = 128;

// Plain division would round negatives toward zero; this way -1 gives -128 and -129 gives -256.
int32_t FloorToPage(int32_t v) { return v >= 0 ? v / kPage * kPage : -((-v + kPage - 1) / kPage) * kPage; }

}  // namespace

ilTile& AlignBoxTo128(ilTile& box)
{
    const int32_t x = FloorToPage(box.x);
    const int32_t y = FloorToPage(box.y);
    // Both extents need the old origin, so x and y are stored last. For x = 130, nx = 10: 2 + 10 +
    // 127 = 139 gives 128, covering 128 to 256.
    box.nx = FloorToPage(box.x - x + box.nx + kPage - 1);
    box.ny = FloorToPage(box.y - y + box.ny + kPage - 1);
    box.x = x;
    box.y = y;
    return box;
}

}  // namespace paintcore
