/* Generic operations of geometric objects: boxes, dimension and the rigid
 * and homogeneous transforms, with the transform work matrix. */
#include "geometry/kernel/ag_internal.h"

#define STATIC_WORK 5

/* The work matrix is a cache of one matrix per thread: a transform fills
 * it and hands it to the class method before anything else on the thread
 * can ask for it again. A larger one is grown on request and given back at
 * the next small request. */
static _Thread_local double static_block[STATIC_WORK * STATIC_WORK];
static _Thread_local double* static_rows[STATIC_WORK];
static _Thread_local double** grown_rows;
static _Thread_local double* grown_block;
static _Thread_local int grown_size;

static void free_grown(void)
{
    if (!grown_rows)
        return;
    void* p = grown_block;
    ag_dealloc(&p, (size_t)grown_size * grown_size * sizeof(double));
    p = grown_rows;
    ag_dealloc(&p, (size_t)grown_size * sizeof(double*));
    grown_rows = NULL;
    grown_block = NULL;
    grown_size = 0;
}

double** ag_transform_work(int n)
{
    int size = n + 1;
    if (size <= STATIC_WORK) {
        free_grown();
        /* Setting up rows only points them into the block; it answers the count. */
        (void)ag_rows_setup(static_rows, static_block, STATIC_WORK, STATIC_WORK);
        return static_rows;
    }
    if (grown_rows && size <= grown_size)
        return grown_rows;
    free_grown();
    grown_rows = ag_alloc((size_t)size * sizeof(double*));
    grown_block = ag_alloc((size_t)size * size * sizeof(double));
    if (!grown_rows || !grown_block) {
        void* p = grown_rows;
        ag_dealloc(&p, (size_t)size * sizeof(double*));
        p = grown_block;
        ag_dealloc(&p, (size_t)size * size * sizeof(double));
        grown_rows = NULL;
        grown_block = NULL;
        return NULL;
    }
    grown_size = size;
    /* Setting up rows only points them into the block; it answers the count. */
    (void)ag_rows_setup(grown_rows, grown_block, size, size);
    return grown_rows;
}

#define GOB_CLASS(ob) ag_class_at_level((ob), AG_GOB_ID)

AG_BOX* ag_box(void* ob)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    return cls && cls->methods.box ? cls->methods.box(ob) : NULL;
}

int ag_box_invalidate(void* ob)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    return cls && cls->methods.box_invalidate ? cls->methods.box_invalidate(ob) : -1;
}

int ag_set_box(void* ob, const double* min, const double* max)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    return cls && cls->methods.set_box ? cls->methods.set_box(ob, min, max) : -1;
}

int ag_get_box(void* ob, double* min, double* max)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    return cls && cls->methods.get_box ? cls->methods.get_box(ob, min, max) : -1;
}

int ag_dim(void* ob)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    return cls && cls->methods.dim ? cls->methods.dim(ob) : -1;
}

int ag_mirror(void* ob, const double* p, const double* normal)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    if (!cls || !cls->methods.mirror || ag_dim(ob) <= 1 || !p || !normal)
        return -1;
    return cls->methods.mirror(ob, p, normal);
}

int ag_scale(void* ob, const double* p, double s)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    if (!cls || !cls->methods.scale || ag_dim(ob) <= 0 || !p)
        return -1;
    return cls->methods.scale(ob, p, s);
}

int ag_transform(void* ob, double** rows)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    int d = ag_dim(ob);
    if (!cls || !cls->methods.transform || d <= 0 || !rows)
        return -1;
    for (int i = 0; i <= d; ++i)
        if (!rows[i])
            return -1;
    return cls->methods.transform(ob, rows);
}

int ag_transform_4x4(void* ob, const double m[16])
{
    int d = ag_dim(ob);
    if (d < 1 || d > 3 || !m)
        return -1;
    double block[16];
    double* rows[4];
    /* Setting up rows only points them into the block; it answers the count. */
    (void)ag_rows_setup(rows, block, d + 1, d + 1);
    for (int i = 0; i < d; ++i) {
        for (int j = 0; j < d; ++j)
            rows[i][j] = m[4 * i + j];
        rows[i][d] = m[4 * i + 3];
    }
    for (int j = 0; j < d; ++j)
        rows[d][j] = m[12 + j];
    rows[d][d] = m[15];
    return ag_transform(ob, rows);
}

int ag_translate(void* ob, const double* v)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    if (!cls || !cls->methods.translate || ag_dim(ob) <= 0 || !v)
        return -1;
    return cls->methods.translate(ob, v);
}

int ag_rotate(void* ob, const double p[3], const double axis[3], double degrees)
{
    if (degrees == 0.0)
        return 0;
    AG_CLASS* cls = GOB_CLASS(ob);
    int d = ag_dim(ob);
    if (!cls || !cls->methods.transform || (d != 2 && d != 3) || !p || !axis)
        return -1;
    double** rows = ag_transform_work(3);
    ag_mat_rotation_about(p, axis, degrees * AG_DEG_TO_RAD, rows);
    return cls->methods.transform(ob, rows);
}

int ag_project_plane(void* ob, const double* p, const double* normal)
{
    AG_CLASS* cls = GOB_CLASS(ob);
    int d = ag_dim(ob);
    if (!cls || !cls->methods.transform || d < 2 || !p || !normal)
        return -1;
    double local[33];
    double* scratch = d + 1 < 33 ? local : ag_alloc_dbl(d + 1);
    if (!scratch)
        return -1;
    ag_v_neg(normal, scratch, d);
    scratch[d] = ag_v_dot(normal, p, d);
    double** rows = ag_transform_work(d);
    int result = -1;
    if (rows) {
        for (int i = 0; i < d; ++i) {
            for (int j = 0; j <= d; ++j)
                rows[i][j] = (i == j ? 1.0 : 0.0) + normal[i] * scratch[j];
        }
        for (int j = 0; j < d; ++j)
            rows[d][j] = 0.0;
        rows[d][d] = 1.0;
        result = cls->methods.transform(ob, rows);
    }
    if (scratch != local)
        ag_free_dbl(&scratch, d + 1);
    return result;
}
