// What a compose shows, for tests that compare two roads to it: the view's
// pixels and the dither state left for what follows.
#pragma once

#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/ops/dither.h"

#include <cstdint>
#include <vector>

namespace paintcore {

struct Shown {
    std::vector<uint32_t> view;
    DitherState dither;
};

// The view, first filled with a marker over `viewBox`, after `damage` is
// composed from the dither state `dither`.
inline Shown ComposeViewFrom(LayerStack& stack, const ilTile& viewBox, const ilTile& damage, const DitherState& dither)
{
    FillBoxWith(stack.GetViewImage(), viewBox, 0x5a3c1e7fu);
    threadDither() = dither;
    stack.ResetPaintDamage();
    stack.AddDirtyBox(damage);
    stack.ComposeIfNeeded();
    return {PixelsOf(stack.GetViewImage(), viewBox), threadDither()};
}

}  // namespace paintcore
