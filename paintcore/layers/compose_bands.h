#pragma once

// The threads the view compose shares its large copies out on: a crew kept
// by the stack from its first large compose on, so that a stroke's or a
// transform's frames do not start threads each.

#include "paintcore/memory/workers/worker_crew.h"
#include "paintcore/ops/band_runner.h"

#include <memory>

namespace paintcore {

class ComposeBands : public BandRunner {
public:
    // Where the compose shares its copies out: nowhere, where the copy is
    // large enough for threads to pay (the default), or wherever a copy has
    // two bands (for tests comparing the roads).
    enum class Use { OneThread, WhereLarge, Always };
    // Sets the use for every stack; returns the use before.
    static Use SetUse(Use use);

    // Whether a copy of `pixels` may be shared out at all: one that may not
    // takes the one-thread copy whatever its bands.
    bool MayShare(size_t pixels) const;
    int Parts(size_t bands, size_t pixels) override;
    void Run(int parts, size_t bands, const std::function<void(size_t band)>& work) override;

private:
    std::unique_ptr<WorkerCrew> crew;
};

}  // namespace paintcore
