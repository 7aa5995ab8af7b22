/* The generic edits as one call shape, so a container can run any of them
 * over its members with one loop: a and b are the edit's point/vector/rows
 * arguments, s its factor. Each answers what the generic edit answers. */
#ifndef QM_GEOMETRY_KERNEL_AG_MEMBER_EDITS_H
#define QM_GEOMETRY_KERNEL_AG_MEMBER_EDITS_H

typedef int (*ag_member_edit)(void* ob, const void* a, const void* b, double s);

int ag_member_draw(void* ob, const void* a, const void* b, double s);
int ag_member_mirror(void* ob, const void* point, const void* normal, double s);
int ag_member_scale(void* ob, const void* point, const void* b, double factor);
int ag_member_transform(void* ob, const void* rows, const void* b, double s);
int ag_member_translate(void* ob, const void* vector, const void* b, double s);

#endif
