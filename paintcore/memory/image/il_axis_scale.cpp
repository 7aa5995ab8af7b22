/*
 * Maps destination pixels of one scaled axis to source positions through a cached table. A changed
 * factor drops the table; it stays empty, and entry returns 0, until buildAxisTable runs again.
 */
#include "paintcore/memory/image/il_axis_scale.h"

#include "foundation/containers/container_allocation.h"

#include <cmath>

// -2.5 is negated, raised to 3.0, floored and negated again, giving -3.
int32_t roundHalfAway(double v) { return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

void ilAxisScale::reset()
{
    if (table)
        kyContainer::deallocate(table);
    table = nullptr;
    first = last = sourceStart = sourceEnd = 0;
}

void ilAxisScale::setFactor(float f)
{
    if (f != factor) {
        factor = f;
        reset();
    }
}

void ilAxisScale::buildAxisTable(int s0, int s1, int lowest, int size)
{
    reset();
    if (s1 <= s0)
        return;
    sourceStart = s0;
    sourceEnd = last;
    first = roundHalfAway(static_cast<double>(factor) * s0);
    last = roundHalfAway(static_cast<double>(factor) * s1);
    // Both ends count: factor 2 over 0..4 gives indices 0 to 8, nine entries.
    const int count = last - first + 1;
    table = static_cast<int32_t*>(kyContainer::allocate(sizeof(int32_t) * static_cast<size_t>(count)));
    if (!table) {
        first = last = 0;
        return;
    }
    const bool nearest = (factor > 1 && minifyFilter == 0) || (factor < 1 && magnifyFilter == 0);
    const double highest = nearest ? size - 1 : size - 2;
    const double step = 1.0 / factor;
    double u = first / static_cast<double>(factor) - 0.5;
    for (int i = 0; i < count; ++i, u += step) {
        double v = u < lowest ? lowest : u;
        if (v > highest)
            v = highest;
        // The lower bound must be tested last: with size 1 and highest at -1, a lowest of 0 still
        // wins.
        if (v < lowest)
            v = lowest;
        // Position 1.5 is stored as 384.
        table[i] = static_cast<int32_t>(v * 256 + 0.5);
    }
}

int32_t ilAxisScale::entry(int i) const
{
    if (!table)
        return 0;
    int k = i - first;
    if (k < 0)
        k = 0;
    if (k > last - first)
        k = last - first;
    return table[k];
}
