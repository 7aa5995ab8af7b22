/* Partials of a power-form patch into a derivative node grid, and the unit
 * normal callbacks of single patches that the patch searches call. */
#include "geometry/surfaces/ag_srf_internal.h"

/* Highest order of a power-form grid evaluation: the table stays small
 * enough to live on the stack for every usual request. */
#define STD_MAX_ORDER 8

static int is_power(const AG_SURFACE* srf) { return srf->stype == AG_POWER || srf->stype == AG_POWER01; }

int ag_srf_eval_part_std(double u, double v, int du, int dv, AG_SURFACE* srf, AG_SNODE* grid)
{
    if (!srf)
        return 0;
    if (du < 0 || dv < 0 || du > STD_MAX_ORDER || dv > STD_MAX_ORDER || !grid)
        return -1;
    int M = du > dv ? du : dv, c = ag_srf_cv_size(srf);
    size_t size = (size_t)(M + 1) * (M + 2) / 2 * c;
    double local[(STD_MAX_ORDER + 1) * (STD_MAX_ORDER + 2) / 2 * 4];
    double* table = size <= sizeof local / sizeof *local ? local : ag_alloc_dbl((int)size);
    if (!table)
        return -1;
    int r = ag_srf_eval_power(u, v, du, dv, srf, table);
    if (r >= 0) {
        AG_SNODE* row = grid;
        for (int l = 0; l <= dv && row; ++l, row = row->vnext) {
            AG_SNODE* nd = row;
            for (int k = 0; k <= du && k + l <= M && nd; ++k, nd = nd->unext)
                if (nd->Pw)
                    ag_v_copy(table + (size_t)ag_srf_table_index(k, l) * c, nd->Pw, srf->dim);
        }
    }
    if (table != local)
        ag_free_dbl(&table, (int)size);
    return r < 0 ? -1 : 0;
}

/* Evaluates to order n into the record's grid, copies the partials out and
 * forms Su × Sv: 1 with a unit normal, 0 when it is too short to scale. */
static int patch_normal(AG_SURFACE* srf, const double* uv, int n, double** partials, double* N, AG_SNODE* grid)
{
    if (!srf || !uv || !N || !grid || srf->dim != 3)
        return 0;
    int r = is_power(srf) ? ag_srf_eval_part_std(uv[0], uv[1], n, n, srf, grid)
                          : ag_srf_eval_part(uv[0], uv[1], n, n, srf, grid);
    if (r < 0)
        return 0;
    /* Grid entries in table order: Su (1, 0), Sv (0, 1), then Suu, Suv, Svv. */
    AG_SNODE* at[5] = {grid->unext, grid->vnext, NULL, NULL, NULL};
    if (n >= 2) {
        at[2] = grid->unext ? grid->unext->unext : NULL;
        at[3] = grid->vnext ? grid->vnext->unext : NULL;
        at[4] = grid->vnext ? grid->vnext->vnext : NULL;
    }
    int count = n >= 2 ? 5 : 2;
    for (int i = 0; i < count; ++i)
        if (!at[i] || !at[i]->Pw)
            return 0;
    for (int i = 0; i < count; ++i)
        if (partials[i])
            ag_v_copy(at[i]->Pw, partials[i], 3);
    ag_v_cross(at[0]->Pw, at[1]->Pw, N);
    double len = ag_v_len(N, 3);
    if (len <= ag_tol.eps)
        return 0;
    ag_v_scale(1.0 / len, N, N, 3);
    return 1;
}

int ag_srf_patch_normal_cb(void* data)
{
    AG_SRF_NORMAL_REC* rec = data;
    if (!rec)
        return 0;
    double* partials[2] = {rec->Su, rec->Sv};
    return patch_normal(rec->srf, rec->uv, 1, partials, rec->N, rec->grid);
}

int ag_srf_patch_normal2_cb(void* data)
{
    AG_SRF_NORMAL2_REC* rec = data;
    if (!rec)
        return 0;
    double* partials[5] = {rec->Su, rec->Sv, rec->Suu, rec->Suv, rec->Svv};
    return patch_normal(rec->srf, rec->uv, 2, partials, rec->N, rec->grid);
}
