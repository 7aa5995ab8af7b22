#pragma once

// The per-type operation records that drive the type-erased containers.
// The container code works on raw bytes and calls back through one constant
// record per element type for everything that depends on the type.

namespace kyContainer {

using ConstructFn = void (*)(void* slot);
using ConstructNFn = void (*)(void* first, int n);
using CopyFn = void (*)(void* dst, const void* src);
using CopyNFn = void (*)(void* dst, const void* src, int n);
using DestroyFn = void (*)(void* element);
using DestroyNFn = void (*)(void* first, int n);
using DistanceFn = int (*)(const void* last, const void* first);

// Operations of an array element type. copy and copyN construct into raw
// memory; destroy and destroyN are null when the type needs no destruction.
struct ElementTraits {
    CopyFn copy;
    CopyNFn copyN;
    DestroyFn destroy;
    DestroyNFn destroyN;
    DistanceFn distance;  // elements from first to last
    int elementSize;
};

// Layout and operations of a list value type. A node block holds the two
// links, then the value at valueOffset; destroy is null when nothing is to
// be done.
struct ListTraits {
    int nodeSize;
    int valueOffset;
    CopyFn copy;
    DestroyFn destroy;
};

}  // namespace kyContainer
