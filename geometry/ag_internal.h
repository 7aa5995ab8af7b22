/* Kernel-private helpers shared by the kernel's source files. */
#ifndef QM_GEOMETRY_AG_INTERNAL_H
#define QM_GEOMETRY_AG_INTERNAL_H

#include "geometry/ag_kernel.h"

/* Class record of an object's type, or null for a null object or an
 * unregistered type. */
AG_CLASS* ag_class_of_object(const void* ob);

/* Class record of an object that belongs to the given level. */
AG_CLASS* ag_class_at_level(const void* ob, int level);

/* Stream hooks as currently installed. */
ag_stream_fn ag_current_read_fn(void);
ag_stream_fn ag_current_write_fn(void);

/* Sets the constants that depend on nothing but the arithmetic. */
void ag_tol_init(void);

#endif
