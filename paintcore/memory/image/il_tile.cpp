/*
 * Tests whether one box holds another, and cuts box A minus box B into boxes handed out one per
 * call. The constructor turns both into inclusive bounds; each call to next() slices slabs off
 * what remains of A and shrinks A to the rest, so the parts never overlap.
 */
#include "paintcore/memory/image/il_tile.h"

#include <algorithm>

bool ilTile::contains(const ilTile& o) const
{
    return o.x >= x && o.x + o.nx <= x + nx && o.y >= y && o.y + o.ny <= y + ny && o.z >= z && o.z + o.nz <= z + nz;
}

ilTileDifference::ilTileDifference(const ilTile& a, const ilTile& b, int mode)
{
    aEmpty = a.empty();
    bEmpty = b.empty();
    ax0 = a.x, ax1 = a.x + a.nx - 1, ay0 = a.y, ay1 = a.y + a.ny - 1, az0 = a.z, az1 = a.z + a.nz - 1;
    bx0 = b.x, bx1 = b.x + b.nx - 1, by0 = b.y, by1 = b.y + b.ny - 1, bz0 = b.z, bz1 = b.z + b.nz - 1;
    // A negative state means finished, so an empty A or any other mode yields no parts.
    state = (mode == kDifference && !aEmpty) ? 0 : -1;
}

int ilTileDifference::next()
{
    if (state < 0)
        return 0;
    if (bEmpty) {
        result = ilTile(ax0, ay0, az0, ax1 - ax0 + 1, ay1 - ay0 + 1, az1 - az0 + 1);
        state = -1;
        return 1;
    }
    while (state < 6) {
        ++state;
        // When B misses A, an early cut takes everything: A z 0..4 against B z 10..12 gives 0..4,
        // then az0 becomes 10.
        if (ax0 > ax1 || ay0 > ay1 || az0 > az1)
            break;  // nothing of A is left
        int32_t x0 = ax0, x1 = ax1, y0 = ay0, y1 = ay1, z0 = az0, z1 = az1;
        switch (state) {
        case 1:
            z1 = std::min(az1, bz0 - 1);
            az0 = std::max(az0, bz0);
            break;
        case 2:
            z0 = std::max(az0, bz1 + 1);
            az1 = std::min(az1, bz1);
            break;
        case 3:
            y1 = std::min(ay1, by0 - 1);
            ay0 = std::max(ay0, by0);
            break;
        case 4:
            y0 = std::max(ay0, by1 + 1);
            ay1 = std::min(ay1, by1);
            break;
        case 5:
            x1 = std::min(ax1, bx0 - 1);
            ax0 = std::max(ax0, bx0);
            break;
        case 6:
            // With A x 3..9 left and B x 3..5, this last part is 6..9.
            x0 = std::max(ax0, bx1 + 1);
            ax1 = std::min(ax1, bx1);
            break;
        }
        if (x0 <= x1 && y0 <= y1 && z0 <= z1) {
            result = ilTile(x0, y0, z0, x1 - x0 + 1, y1 - y0 + 1, z1 - z0 + 1);
            return 1;
        }
    }
    state = -1;
    return 0;
}
