#pragma once

// The finishing passes over a fill mask share the box out in bands of whole
// page rows: a band's pages are its own to write, so the bands may be worked
// on at once, on as many threads as the machine has processors, each thread
// taking the next band not yet taken.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace paintcore {

struct RowBand {
    int32_t top, end;  // rows [top, end)
};

// The bands of rows [top, end), cut at multiples of the page size.
std::vector<RowBand> PageRowBands(int32_t top, int32_t end);

// How many threads `bands` bands over `pixels` pixels are worth: one for a
// box under about a megabyte.
int BandParts(size_t bands, size_t pixels);

// work(band, part) for every band, on `parts` threads (part 0 the calling
// one); every band is worked on once, whatever the threads that could be
// started.
void RunBands(int parts, size_t bands, const std::function<void(size_t band, int part)>& work);

}  // namespace paintcore
