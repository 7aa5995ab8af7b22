#pragma once

// The finishing passes over a fill mask share the box out in bands of whole
// page rows: a band's pages are its own to write, so the bands may be worked
// on at once, on several threads, each taking the next band not yet taken.

#include "paintcore/memory/workers/worker_crew.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace paintcore {

struct RowBand {
    int32_t top, end;  // rows [top, end)
};

// The bands of rows [top, end), cut at multiples of the page size.
std::vector<RowBand> PageRowBands(int32_t top, int32_t end);

// What one finishing pass learnt of a box's pages for the next: by band of
// PageRowBands over the box and by page column from that of the box's
// left edge, the one value every pixel of the box there holds, or -1 where
// that is not known. Empty: nothing is known.
struct KnownPageValues {
    size_t columns = 0;
    std::vector<int16_t> values;  // values[band * columns + column]
};

// How many threads `bands` bands over `pixels` pixels are worth: one for a
// box under about a megabyte or on a machine far busier than it has
// processors, else one per processor this process may run on, at most
// four.
int BandParts(size_t bands, size_t pixels);

// The threads of one run of passes: a crew started when first needed and
// kept until the run ends, so that each pass does not start its own. A pass
// is shared only with the threads that start it while the calling thread
// still works on it: a thread that wakes late finds it over and holds
// nobody up, however long the machine kept it from running. Once a pass has
// waited for its threads longer than the calling thread worked on it, the
// passes left stay on the calling thread.
class BandWorkers {
public:
    BandWorkers();
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // How many parts a pass over `bands` bands of `pixels` pixels runs in:
    // part numbers run from 0 to one less. Starts the threads if need be.
    int Parts(size_t bands, size_t pixels);
    // work(band, part) for every band, on up to `parts` threads (one of them
    // the calling one), `parts` as Parts gave it; every band is worked on
    // once, whatever the threads that take part.
    void Run(int parts, size_t bands, const std::function<void(size_t band, int part)>& work);

private:
    std::unique_ptr<WorkerCrew> crew;
};
}  // namespace paintcore
