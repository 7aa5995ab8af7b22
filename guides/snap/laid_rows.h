#pragma once
// A picture laid behind a guide's picture one row run at a time. A turned
// ruler body is a slanted band in a box far larger than itself: reading and
// blending only each row's run of paint, and clearing only the runs it was
// laid over, keeps the work to the band.
#include <vector>

class ilMBMemoryImg;

// One row's run of paint: the pixels first .. last - 1 (empty when equal).
struct ZnRowRun {
    int first = 0, last = 0;
};

// Each row's run from its first to just past its last pixel that is not
// clear, for a four-channel picture of 8-bit channels.
std::vector<ZnRowRun> paintedRowRuns(ilMBMemoryImg* picture);

class ZnLaidRows {
public:
    // Lays `source` (whose painted runs are `runs`) behind `picture` with its
    // top-left pixel at (x, y): per channel min(255, d + s * (256 - da) >> 8)
    // over each run, cut to the picture. What it covers is kept for clear().
    void layBehind(ilMBMemoryImg* picture, ilMBMemoryImg* source, const std::vector<ZnRowRun>& runs, int x, int y);
    // Makes every pixel the runs laid since the last clear() covered clear
    // (cut to `picture`, which may have been replaced by one of another size
    // since), and forgets them.
    void clear(ilMBMemoryImg* picture);
    bool empty() const { return m_rows.empty(); }

private:
    // Runs of the picture's rows m_top, m_top + 1, ...
    int m_top = 0;
    std::vector<ZnRowRun> m_rows;
};
