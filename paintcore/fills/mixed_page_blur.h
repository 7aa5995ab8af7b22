#pragma once

// The fast box blur of a box of a one-channel paged mask, worked only where
// it can change something. A page of the box whose pixels, and those within
// the blur's reach of them, all hold one value keeps that value: every
// output of the blur is a sum of samples divided exactly by their count. The
// other pages are blurred in runs along each band of page rows, each run
// from a copy of its pixels widened by the reach, so that every output sees
// the samples a blur of the whole box would give it; the box's edges stay
// the blur's ends. The bands are blurred at once, each reading the rows
// beyond its own from copies made before any band is written.

#include "paintcore/fills/band_workers.h"
#include "paintcore/fills/locked_page_grid.h"
#include "paintcore/memory/image/il_tile.h"

namespace paintcore {

// The box's pixels become FastBoxBlur's result over the whole box for
// `radius`, the bands shared out among `workers`. The grid must hold the
// box's pages and not have failed. The pages `known` (learnt over the same
// box) gives a value for are not read to find whether they hold one.
void BlurMixedPages(const LockedPageGrid& mask, const ilTile& box, int radius, BandWorkers& workers,
                    const KnownPageValues& known = KnownPageValues());

}  // namespace paintcore
