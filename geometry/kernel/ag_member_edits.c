#include "geometry/kernel/ag_member_edits.h"

#include "geometry/ag_kernel.h"

int ag_member_draw(void* ob, const void* a, const void* b, double s)
{
    (void)a;
    (void)b;
    (void)s;
    return ag_draw(ob);
}

int ag_member_mirror(void* ob, const void* point, const void* normal, double s)
{
    (void)s;
    return ag_mirror(ob, point, normal);
}

int ag_member_scale(void* ob, const void* point, const void* b, double factor)
{
    (void)b;
    return ag_scale(ob, point, factor);
}

int ag_member_transform(void* ob, const void* rows, const void* b, double s)
{
    (void)b;
    (void)s;
    return ag_transform(ob, (double**)rows);
}

int ag_member_translate(void* ob, const void* vector, const void* b, double s)
{
    (void)b;
    (void)s;
    return ag_translate(ob, vector);
}
