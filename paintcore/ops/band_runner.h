#pragma once

// The threads a large piece of work may be shared out on, as its owner
// keeps them: the work is cut into bands, each of which is worked on once,
// by whichever thread takes it first.

#include <cstddef>
#include <functional>

namespace paintcore {

class BandRunner {
public:
    virtual ~BandRunner() = default;
    // How many threads `bands` bands over `pixels` pixels are worth; 1 when
    // the work should stay on the calling thread.
    virtual int Parts(size_t bands, size_t pixels) = 0;
    // work(band) for every band in [0, bands), on up to `parts` threads
    // (one of them the calling one), `parts` as Parts gave it.
    virtual void Run(int parts, size_t bands, const std::function<void(size_t band)>& work) = 0;
};

}  // namespace paintcore
