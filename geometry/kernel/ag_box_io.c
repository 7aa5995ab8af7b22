/* Boxes on the kernel's streams: the debug print through the print hook
 * and the binary form of a box inside an object's stream. */
#include "geometry/kernel/ag_internal.h"

#include <stdio.h>

/* Prints a box as two labelled lines and stores it as a count followed by the min and max corners.
   A count of 0 stands for no box, so a box of dimension 3 takes one integer and six doubles, and a
   missing one just the integer. */
static void print_corner(const char* label, const double* v, int n)
{
    char text[64];
    ag_call_print_fn(label);
    if (!v) {
        ag_call_print_fn(" is NULL");
    } else {
        for (int i = 0; i < n; ++i) {
            snprintf(text, sizeof text, " %10g", v[i]);
            ag_call_print_fn(text);
        }
    }
    ag_call_print_fn("\n");
}

void ag_box_print(const AG_BOX* box, int n)
{
    if (!box) {
        ag_call_print_fn("bounding box is NULL\n");
        return;
    }
    print_corner("bounding box min", box->min, n);
    /* The label is padded to the 16 characters of the first one, so the columns line up. */
    print_corner("             max", box->max, n);
}

int ag_box_write(const AG_BOX* box, int n, void* stream)
{
    /* A box lacking either corner is written as absent, never half. */
    int complete = box && box->min && box->max && n >= 0;
    int count = complete ? n : 0;
    if (ag_write_int32s(&count, 1, stream) != 1)
        return -1;
    if (count == 0)
        return 0;
    if (ag_write_doubles(box->min, n, stream) != n)
        return -1;
    if (ag_write_doubles(box->max, n, stream) != n)
        return -1;
    return 0;
}

AG_BOX* ag_box_read(void* stream)
{
    int n = 0;
    if (ag_read_int32s(&n, 1, stream) != 1 || n <= 0)
        return NULL;
    AG_BOX* box = ag_box_new(n);
    if (!box)
        return NULL;
    /* A short read falls through to the shared return, which relies on ag_box_free clearing box. */
    if (ag_read_doubles(box->min, n, stream) != n || ag_read_doubles(box->max, n, stream) != n)
        ag_box_free(&box, n);
    return box;
}

/* Unlike ag_box_read, tells an absent box (0 with *out NULL) from a failure (-1). */
int ag_box_read_dim(void* stream, int n, AG_BOX** out)
{
    int count = 0;
    *out = NULL;
    if (ag_read_int32s(&count, 1, stream) != 1)
        return -1;
    if (count == 0)
        return 0;
    if (count != n || n <= 0)
        return -1;
    AG_BOX* box = ag_box_new(n);
    if (!box)
        return -1;
    if (ag_read_doubles(box->min, n, stream) != n || ag_read_doubles(box->max, n, stream) != n) {
        ag_box_free(&box, n);
        return -1;
    }
    *out = box;
    return 0;
}
