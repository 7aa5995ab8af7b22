#pragma once

// Snapshots of the bottom part of the composite under the current layer,
// named by the resource ids of the layers they hold, bottom first. Building
// that composite restarts from the longest snapshot whose ids begin the
// list, so changing the current layer does not redraw the whole stack.

#include "paintcore/layers/layer_stack.h"

#include <cstdint>
#include <vector>

namespace paintcore {

namespace CompositeCache {

// Copies the picture of the longest entry whose ids all begin `ids` (the
// earlier of two equally long ones) into `target` and answers true with its
// last id; false when no entry qualifies.
bool Find(const std::vector<CompositeCacheEntry>& cache, const std::vector<int32_t>& ids, int32_t* lastId,
          ilImage* target);

// Appends a copy of `image` under `ids`, unless the list is shorter than 3 or
// an entry's length lies within 2 of it: snapshots stay at least three
// layers apart.
void Store(std::vector<CompositeCacheEntry>& cache, const std::vector<int32_t>& ids, ilImage* image);

}  // namespace CompositeCache

}  // namespace paintcore
