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

enum class Lookup {
    // No entry qualifies; `target` is untouched.
    Nothing,
    // The entry's picture is in `target`.
    Copied,
    // An entry qualifies but its picture could not be copied whole: `target`
    // may hold part of it.
    NotCopied,
};

// Copies the picture of the longest entry whose ids all begin `ids` (the
// earlier of two equally long ones) into `target`, with its last id in
// `lastId`.
Lookup Find(const std::vector<CompositeCacheEntry>& cache, const std::vector<int32_t>& ids, int32_t* lastId,
            ilImage* target);

// Appends a copy of `image` under `ids`, unless the list is shorter than 3 or
// an entry's length lies within 2 of it: snapshots stay at least three
// layers apart. A copy that cannot be made is not stored: the cache only
// saves drawing.
void Store(std::vector<CompositeCacheEntry>& cache, const std::vector<int32_t>& ids, ilImage* image);

}  // namespace CompositeCache

}  // namespace paintcore
