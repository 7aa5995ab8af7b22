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

    // Inline, so that a caller keeps the answer in registers: out of line it
    // comes back through memory written field by field, and the caller's
    // wider reads of it stall until those stores retire.
    static ilTile unite(const ilTile& a, const ilTile& b)
    {
        ilTile r;
        uniteAxis(a.x, a.nx, b.x, b.nx, r.x, r.nx);
        uniteAxis(a.y, a.ny, b.y, b.ny, r.y, r.ny);
        uniteAxis(a.z, a.nz, b.z, b.nz, r.z, r.nz);
        return r;
    }
    static ilTile intersect(const ilTile& a, const ilTile& b)
    {
        ilTile r;
        intersectAxis(a.x, a.nx, b.x, b.nx, r.x, r.nx);
        intersectAxis(a.y, a.ny, b.y, b.ny, r.y, r.ny);
        intersectAxis(a.z, a.nz, b.z, b.nz, r.z, r.nz);
        return r;
    }

    friend int operator!=(const ilTile& a, const ilTile& b)
    {
        return !(a.x == b.x && a.y == b.y && a.z == b.z && a.nx == b.nx && a.ny == b.ny && a.nz == b.nz);
    }
    friend bool operator==(const ilTile& a, const ilTile& b) { return !(a != b); }

private:
    // An empty extent takes the other box's span whole.
    static void uniteAxis(int32_t ao, int32_t an, int32_t bo, int32_t bn, int32_t& o, int32_t& n)
    {
        if (an <= 0) {
            o = bo;
            n = bn;
        } else if (bn <= 0) {
            o = ao;
            n = an;
        } else {
            o = ao < bo ? ao : bo;
            const int32_t end = ao + an > bo + bn ? ao + an : bo + bn;
            n = end - o;
        }
    }
    static void intersectAxis(int32_t ao, int32_t an, int32_t bo, int32_t bn, int32_t& o, int32_t& n)
    {
        o = ao > bo ? ao : bo;
        const int32_t end = ao + an < bo + bn ? ao + an : bo + bn;
        n = end - o;
    }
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
