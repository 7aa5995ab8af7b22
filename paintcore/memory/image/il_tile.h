#pragma once

// A box of pixel space: origin x, y, z and extent nx, ny, nz. A box with an
// extent of 0 or less in any axis is empty.

#include <cstdint>

struct ilTile {
    int32_t x = 0, y = 0, z = 0;
    int32_t nx = 0, ny = 0, nz = 0;

    ilTile() = default;
    ilTile(int32_t x_, int32_t y_, int32_t z_, int32_t nx_, int32_t ny_, int32_t nz_)
        : x(x_), y(y_), z(z_), nx(nx_), ny(ny_), nz(nz_)
    {}

    bool empty() const { return nx <= 0 || ny <= 0 || nz <= 0; }
    bool contains(const ilTile& other) const;

    static ilTile unite(const ilTile& a, const ilTile& b);
    static ilTile intersect(const ilTile& a, const ilTile& b);

    friend int operator!=(const ilTile& a, const ilTile& b)
    {
        return !(a.x == b.x && a.y == b.y && a.z == b.z && a.nx == b.nx && a.ny == b.ny && a.nz == b.nz);
    }
    friend bool operator==(const ilTile& a, const ilTile& b) { return !(a != b); }
};

// Walks the parts of box A that lie outside box B as at most six boxes: the
// slabs below and above B in z, then in y, then left and right of B in x.
class ilTileDifference {
public:
    static constexpr int kDifference = 6;

    ilTileDifference(const ilTile& a, const ilTile& b, int mode = kDifference);
    // Sets `result` to the next part and returns 1; 0 when none is left.
    int next();

    ilTile result;

private:
    int state;
    bool aEmpty, bEmpty;
    int32_t ax0, ax1, ay0, ay1, az0, az1;  // remaining part of A, inclusive
    int32_t bx0, bx1, by0, by1, bz0, bz1;  // B, inclusive
};
