/*
 * Cuts rows from the front, sizing each band by what remains; an empty range gives none.
 */
#include "paintcore/memory/resample/shader_bands.h"

#include <cmath>

namespace paintcore {

std::vector<ShaderBand> ShaderBands(int cpus, int firstRow, int lastRow)
{
    std::vector<ShaderBand> bands;
    const int workers = 2 * (cpus > 0 ? cpus : 1) - 1;
    int started = 0;
    for (int start = firstRow; start <= lastRow;) {
        // Rows 0 to 9 with 2 cpus give 0-4, 5-7, 8-9.
        int n = static_cast<int>(
            std::ceil(static_cast<float>(lastRow - start + 1) / static_cast<float>(workers - started)));
        if (start + n >= lastRow)
            n = lastRow - start;
        bands.push_back(ShaderBand{start, start + n});
        // The last worker's divisor is 1, so its band reaches lastRow.
        if (bands.size() > 1 && ++started == workers)
            break;
        start += n + 1;
    }
    return bands;
}

}  // namespace paintcore
