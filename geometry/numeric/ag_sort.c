/* The kernel's heap sorts. Every family runs the same heap sort so that
 * equal keys come out in one fixed, input-determined order, which the span
 * visiting order of closest-point searches depends on. */
#include "geometry/ag_numeric.h"

/* One sift-down over an abstract key order: `less(i, j)` compares the keys
 * at heap positions, `swap` exchanges the entries. */
#define AG_SIFT(k, n, less, swap)             \
    for (;;) {                                \
        int c_ = 2 * (k) + 1;                 \
        if (c_ + 1 < (n) && less(c_, c_ + 1)) \
            ++c_;                             \
        if (c_ >= (n) || !less(k, c_))        \
            break;                            \
        swap(k, c_);                          \
        (k) = c_;                             \
    }

/* Sifting from the last parent, (n - 2) / 2, back to the root puts the largest key at the top.
   Each round then moves the top behind the shrinking heap and repairs the root, so the array fills
   in ascending order from its end. The sort is not stable: two equal entries come out exchanged. */
#define AG_HEAP_SORT(n, sift, swap)               \
    do {                                          \
        if ((n) < 2)                              \
            break;                                \
        for (int k_ = ((n)-2) / 2; k_ >= 0; --k_) \
            sift(k_, (n));                        \
        for (int m_ = (n); m_ > 1;) {             \
            swap(0, m_ - 1);                      \
            --m_;                                 \
            sift(0, m_);                          \
        }                                         \
    } while (0)

/* Both index arguments are expanded twice, so they must be free of side effects. */
#define SWAP_VALUES(type, a, i, j) \
    do {                           \
        type t_ = (a)[i];          \
        (a)[i] = (a)[j];           \
        (a)[j] = t_;               \
    } while (0)

/* Moves a[k] down until neither child is larger. The subtrees below k must already be heaps, and n
   is the heap's length, not the array's. With {1, 5, 3} and k = 0 the larger child wins, giving
   {5, 1, 3}. */
void ag_heap_sift_dbl(int k, double* a, int n)
{
#define LESS(i, j) (a[i] < a[j])
#define SWAP(i, j) SWAP_VALUES(double, a, i, j)
    /* The macro advances k itself, which is harmless here because k is the function's own copy. */
    AG_SIFT(k, n, LESS, SWAP)
#undef LESS
#undef SWAP
}

void ag_heap_sift_int(int k, int* a, int n)
{
#define LESS(i, j) (a[i] < a[j])
#define SWAP(i, j) SWAP_VALUES(int, a, i, j)
    AG_SIFT(k, n, LESS, SWAP)
#undef LESS
#undef SWAP
}

void ag_heap_sift_index_dbl(int k, const double* keys, int* index, int n)
{
/* Keys are reached through the index array and stay where they are; just the indices move. */
#define LESS(i, j) (keys[index[i]] < keys[index[j]])
#define SWAP(i, j) SWAP_VALUES(int, index, i, j)
    AG_SIFT(k, n, LESS, SWAP)
#undef LESS
#undef SWAP
}

void ag_heap_sift_index_int(int k, const int* keys, int* index, int n)
{
#define LESS(i, j) (keys[index[i]] < keys[index[j]])
#define SWAP(i, j) SWAP_VALUES(int, index, i, j)
    AG_SIFT(k, n, LESS, SWAP)
#undef LESS
#undef SWAP
}

void ag_heap_sift_cb(int k, ag_swap_fn swap, ag_greater_fn greater, int n)
{
/* The callback answers "greater", so its arguments are turned round to ask whether i is less than
   j. It should return zero for equal keys, or they would be swapped and the fixed order would
   change. */
#define LESS(i, j) (greater(j, i) != 0)
/* Both callbacks receive heap positions, not pointers, so the caller must keep its keys and
   entries in step when swapping. */
#define SWAP(i, j) swap(j, i)
    AG_SIFT(k, n, LESS, SWAP)
#undef LESS
#undef SWAP
}

void ag_heap_sift_cb_data(int k, ag_swap_data_fn swap, ag_greater_data_fn greater, int n, void* data)
{
#define LESS(i, j) (greater(j, i, data) != 0)
#define SWAP(i, j) swap(j, i, data)
    AG_SIFT(k, n, LESS, SWAP)
#undef LESS
#undef SWAP
}

void ag_sort_dbl(double* a, int n)
{
#define SIFT(k, m) ag_heap_sift_dbl(k, a, m)
#define SWAP(i, j) SWAP_VALUES(double, a, i, j)
    AG_HEAP_SORT(n, SIFT, SWAP);
#undef SIFT
#undef SWAP
}

void ag_sort_int(int* a, int n)
{
#define SIFT(k, m) ag_heap_sift_int(k, a, m)
#define SWAP(i, j) SWAP_VALUES(int, a, i, j)
    AG_HEAP_SORT(n, SIFT, SWAP);
#undef SIFT
#undef SWAP
}

void ag_sort_index(const double* keys, int* index, int n)
{
    /* The identity is written first, so the caller need not prepare index. Keys {3, 1, 2} end with
       index {1, 2, 0}, listing the positions in ascending key order. */
    for (int i = 0; i < n; ++i)
        index[i] = i;
#define SIFT(k, m) ag_heap_sift_index_dbl(k, keys, index, m)
#define SWAP(i, j) SWAP_VALUES(int, index, i, j)
    AG_HEAP_SORT(n, SIFT, SWAP);
#undef SIFT
#undef SWAP
}

void ag_sort_index_int(const int* keys, int* index, int n)
{
    for (int i = 0; i < n; ++i)
        index[i] = i;
#define SIFT(k, m) ag_heap_sift_index_int(k, keys, index, m)
#define SWAP(i, j) SWAP_VALUES(int, index, i, j)
    AG_HEAP_SORT(n, SIFT, SWAP);
#undef SIFT
#undef SWAP
}

void ag_sort_cb(ag_swap_fn swap, ag_greater_fn greater, int n)
{
#define SIFT(k, m) ag_heap_sift_cb(k, swap, greater, m)
/* Here the lower position comes first, while the sift passes the child's higher position first, so
   the swap callback must accept either order. */
#define SWAP(i, j) swap(i, j)
    AG_HEAP_SORT(n, SIFT, SWAP);
#undef SIFT
#undef SWAP
}

void ag_sort_cb_data(ag_swap_data_fn swap, ag_greater_data_fn greater, int n, void* data)
{
#define SIFT(k, m) ag_heap_sift_cb_data(k, swap, greater, m, data)
/* data is handed through untouched to both callbacks, which lets them find their arrays without
   globals. */
#define SWAP(i, j) swap(i, j, data)
    AG_HEAP_SORT(n, SIFT, SWAP);
#undef SIFT
#undef SWAP
}
