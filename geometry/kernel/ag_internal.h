/* Helpers of the kernel that its own sources and the modules above it share,
 * but that are not part of the public interface: class look-ups, the
 * current stream hooks, the class registration entry and the frame's
 * start-up with the modules' start-ups. */
#ifndef QM_GEOMETRY_KERNEL_AG_INTERNAL_H
#define QM_GEOMETRY_KERNEL_AG_INTERNAL_H

#include "geometry/ag_kernel.h"

/* Class record of an object's type, or null for a null object or an
 * unregistered type. */
AG_CLASS* ag_class_of_object(const void* ob);

/* Class record of an object that belongs to the given level. */
AG_CLASS* ag_class_at_level(const void* ob, int level);

/* Stream hooks as currently installed. */
ag_stream_fn ag_current_read_fn(void);
ag_stream_fn ag_current_write_fn(void);

/* Sets the process-wide state's start-up values (the tolerance record's
 * constants, the binomial tables, the default print and stream hooks), and
 * gives back what the clean-up list holds; the frame's start-up and
 * ag_cleanup call them. */
void ag_state_init(void);
void ag_state_clean(void);

/* The pool hook that does nothing, the start value of both pool hooks. */
void ag_pool_nothing(void);

/* Enters a class record in the table under its id with the given parent
 * level; each module registers its own records through it. */
AG_CLASS** ag_class_register(AG_CLASS** table, AG_CLASS* cls, int id, int parent);

/* A module's start-up: installs what the module hangs on the kernel (the
 * release routines of its property-list records) and registers its class
 * records. */
typedef void (*ag_module_init_fn)(AG_CLASS** table);

/* Starts the kernel once: the constants, the kernel's own class records and
 * default hooks, and between them the modules' start-ups in the order given,
 * bottom up. Later calls return at once. */
int ag_frame_init(const ag_module_init_fn* modules, int count);

/* Formats a line and hands it to the print hook. */
void ag_printf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

/* One run of a check method: in a plain check the first failure ends it,
 * in a report every failure is printed and the run goes on.
 * ag_check_fail notes failure n and answers 1 when the check must stop
 * there; ag_check_result gives the first failure, or 100/0 for a report. */
typedef struct AG_CHECK_RUN {
    void* ob;
    int report;
    int level;
    int first;
} AG_CHECK_RUN;
int ag_check_fail(AG_CHECK_RUN* run, int n);
int ag_check_result(const AG_CHECK_RUN* run);

/* Inside a check method: notes failure n of the run and returns the result
 * from the method when the check must stop there. */
#define AG_CHECK_FAIL(run, n)               \
    do {                                    \
        if (ag_check_fail(&(run), (n)))     \
            return ag_check_result(&(run)); \
    } while (0)

/* Marks a cached box out of date (min above max in the first coordinate),
 * so that the next box request computes it again. */
void ag_box_mark_invalid(AG_BOX* box);

/* Largest dimension a reader accepts for a stored point: a damaged count
 * must not size an allocation. */
#define AG_READ_MAX_DIM 64

/* Reads a box written with ag_box_write for an object of dimension n: 0
 * with the box, or with null when none was written; -1 on a short read or
 * a box of another dimension. */
int ag_box_read_dim(void* stream, int n, AG_BOX** out);

/* How deeply objects read from a stream may nest inside one another. */
#define AG_READ_MAX_DEPTH 64

#endif
