/*
 * Describes each orientation by three properties: origin at the left, origin at the bottom, and y
 * running fastest. spaceRelation compares two spaces by these and yields a transpose and two
 * mirrors, which the map functions apply in that order. Because the swap comes first, width and
 * height must be those of the target space. transformSpace works the other way, finding by table
 * the space that results from flips and a transpose.
 */
#include "paintcore/memory/image/il_coord_space.h"

#include <utility>

namespace {

int normalSpace(int space) { return (space >= 1 && space <= 8) ? space : 4; }

// Entry 0 equals entry 4 in all three tables. Each table undoes itself when applied twice, which
// any edit must preserve.
const int kAfterFlipX[9] = {3, 2, 1, 4, 3, 8, 7, 6, 5};
const int kAfterFlipY[9] = {1, 4, 3, 2, 1, 6, 5, 8, 7};
const int kAfterTranspose[9] = {8, 5, 6, 7, 8, 1, 2, 3, 4};

int tableIndex(int space) { return (space >= 0 && space <= 8) ? space : 0; }

}  // namespace

bool spaceOriginAtBottom(int space)
{
    int s = normalSpace(space);
    return s == 3 || s == 4 || s == 7 || s == 8;
}

bool spaceOriginAtLeft(int space)
{
    int s = normalSpace(space);
    return s == 1 || s == 4 || s == 5 || s == 8;
}

bool spaceYFastest(int space) { return normalSpace(space) >= 5; }

// Flips come before the transpose, and the order matters: space 1 flipped in x is 2, then
// transposed 6, while transposing first gives 5, then 8. With no flag set the space is returned
// unchanged, even when out of range.
int transformSpace(int space, bool flipX, bool flipY, bool transpose)
{
    if (flipX)
        space = kAfterFlipX[tableIndex(space)];
    if (flipY)
        space = kAfterFlipY[tableIndex(space)];
    if (transpose)
        space = kAfterTranspose[tableIndex(space)];
    return space;
}

ilSpaceRelation spaceRelation(int from, int to)
{
    ilSpaceRelation r;
    r.transpose = spaceYFastest(from) != spaceYFastest(to);
    bool leftDiffers = spaceOriginAtLeft(from) != spaceOriginAtLeft(to);
    bool bottomDiffers = spaceOriginAtBottom(from) != spaceOriginAtBottom(to);
    // When y runs fastest in the target, its x axis is the vertical one, so a top/bottom
    // difference mirrors x. From 5 to 8 only the bottom differs and mirrorX is set, matching
    // kAfterFlipX.
    if (!spaceYFastest(to)) {
        r.mirrorX = leftDiffers;
        r.mirrorY = bottomDiffers;
    } else {
        r.mirrorX = bottomDiffers;
        r.mirrorY = leftDiffers;
    }
    return r;
}

// An odd number of differences is a reflection; two cancel out into a rotation. Spaces 1 and 2
// give 1, spaces 1 and 3 give 0.
int isMirroring(int a, int b)
{
    int differences = (spaceOriginAtBottom(a) != spaceOriginAtBottom(b)) +
                      (spaceOriginAtLeft(a) != spaceOriginAtLeft(b)) + (spaceYFastest(a) != spaceYFastest(b));
    return differences % 2;
}

ilTile mapBox(const ilTile& box, int from, int to, int width, int height)
{
    ilSpaceRelation r = spaceRelation(from, to);
    ilTile out = box;
    if (r.transpose) {
        std::swap(out.x, out.y);
        std::swap(out.nx, out.ny);
    }
    // The far edge becomes the new origin: x 10 with nx 20 in width 100 gives 70.
    if (r.mirrorX)
        out.x = width - out.x - out.nx;
    if (r.mirrorY)
        out.y = height - out.y - out.ny;
    return out;
}

void mapRect(float& x, float& y, float& w, float& h, int from, int to, int width, int height)
{
    ilSpaceRelation r = spaceRelation(from, to);
    if (r.transpose) {
        std::swap(x, y);
        std::swap(w, h);
    }
    if (r.mirrorX)
        x = static_cast<float>(width) - x - w;
    if (r.mirrorY)
        y = static_cast<float>(height) - y - h;
}

void mapPoint(float& x, float& y, int from, int to, int width, int height)
{
    ilSpaceRelation r = spaceRelation(from, to);
    if (r.transpose)
        std::swap(x, y);
    // A point names a pixel, not an edge, hence the extra 1: x 0 in width 100 becomes 99.
    if (r.mirrorX)
        x = static_cast<float>(width) - x - 1;
    if (r.mirrorY)
        y = static_cast<float>(height) - y - 1;
}

void mapPoint(int& x, int& y, int from, int to, int width, int height)
{
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    mapPoint(fx, fy, from, to, width, height);
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
}

// Vectors have no position, so mirroring only negates and no image size is needed.
void mapVector(float& dx, float& dy, int from, int to)
{
    ilSpaceRelation r = spaceRelation(from, to);
    if (r.transpose)
        std::swap(dx, dy);
    if (r.mirrorX)
        dx = -dx;
    if (r.mirrorY)
        dy = -dy;
}
