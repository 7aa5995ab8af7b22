/* The crossing classifier at a boundary point of one face lying on the
 * other face, the two surfaces crossing: the intersection runs along
 * T = unit(N_other x N_own), and the side marks of the edges meeting at
 * the point, their tangents and wedge tests on the faces decide whether a
 * curve leaves along +T and along -T. */
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/ag_xff_starts.h"

int ag_ffx_int_dir(const double* N1, const double* N2, double* T)
{
    double c[3];
    ag_v_cross(N1, N2, c);
    double l1 = ag_v_len(N1, 3), l2 = ag_v_len(N2, 3), lc = ag_v_len(c, 3);
    const double eps = 2.220446049250313e-16;
    int r = 0;
    if (l1 <= 10 * eps * l2 || l2 <= 10 * eps * l1)
        r = 2;
    else if (lc <= 1.4901161193847656e-08 * l1 * l2)
        r = ag_v_dot(N1, N2, 3) > 0.0 ? 1 : -1;
    if (r) {
        ag_v_zero(T, 3);
        return r;
    }
    ag_v_scale(1.0 / lc, c, T, 3);
    return 0;
}

/* The point's (u, v) on te's face (te owns the node's edge: uv_te) and on
 * its twin's face. */
static const double* uv_own(const AG_TEDGE* te, const AG_XEF_PT* X) { return te->edge ? X->uv_te : X->uv_tw; }
static const double* uv_twin(const AG_TEDGE* te, const AG_XEF_PT* X) { return te->edge ? X->uv_tw : X->uv_te; }

static AG_FACE* twin_face(const AG_TEDGE* te) { return te->twin ? ag_te_face(te->twin) : NULL; }

typedef struct cross_work {
    const double *nA, *nB;
    AG_FACE *Fp, *F1;
    const double* uvp;
    int* err;
    const double *T1, *T2, *U1, *W1, *U2;
    AG_FACE *F1tw, *F2tw;
} cross_work;

/* The wedge test of direction d against the corner of the own face with
 * the twin face Ftw; primed: the other face turned over. */
static int wedge(cross_work* w, const double* d, AG_FACE* Ftw, const double* U, const double* W, int primed)
{
    if (!primed)
        return ag_xff_wedge_side(0, d, w->nB, w->nA, w->Fp, w->F1, Ftw, w->uvp, U, W, w->err);
    double nb[3];
    ag_v_neg(w->nB, nb, 3);
    w->Fp->flipnorm = !w->Fp->flipnorm;
    int r = ag_xff_wedge_side(0, d, nb, w->nA, w->Fp, w->F1, Ftw, w->uvp, U, W, w->err);
    w->Fp->flipnorm = !w->Fp->flipnorm;
    return r;
}

/* The table's wedge test S1 / S2 (primed S1' / S2'). */
static int table_wedge(void* ctx, int which, int primed)
{
    cross_work* w = ctx;
    if (which == 1)
        return wedge(w, w->T1, w->F1tw, w->U1, w->W1, primed);
    return wedge(w, w->T2, w->F2tw, w->U1, w->U2, primed);
}

static void outcome(const AG_XFF_START* s, AG_FFX_OUTCOME* o)
{
    o->emit = s->make;
    o->attach = s->ote;
    o->bflag = s->on;
}

int ag_ffx_classify_cross(int side, AG_TEDGE* te0, AG_XEF_PT* X0, AG_TEDGE* te1, AG_XEF_PT* X1, const double* N_own,
                          const double* N_other, AG_FFX_OUTCOME* out_plus, AG_FFX_OUTCOME* out_minus, int* err)
{
    (void)side;
    AG_XEF_CONTACT* P1 = X0->contacts;
    AG_XEF_CONTACT* P2 = X1->contacts;
    int ends1[2] = {P1 ? P1->side0 : 0, P1 ? P1->side1 : 0};
    int ends2[2] = {P2 ? P2->side0 : 0, P2 ? P2->side1 : 0};
    AG_XFF_CROSS_EDGES in = {te0,
                             te1,
                             X0->t,
                             X1->t,
                             P1 ? ends1 : NULL,
                             P2 ? ends2 : NULL,
                             {P1 ? P1->te : NULL, P1 ? P1->te_t : 0.0},
                             {P2 ? P2->te : NULL, P2 ? P2->te_t : 0.0},
                             P1 ? P1->face : NULL};
    double T1[3], T2[3];
    AG_XFF_CROSS_CASE cs;
    if (ag_xff_cross_case_read(N_own, N_other, &in, T1, T2, &cs, err) != 0)
        return 1;
    int wedge_err = 0;
    AG_FACE* F1tw = twin_face(te0);
    AG_FACE* F2tw = twin_face(te1);
    cross_work w = {N_own, N_other,         P1->face,         ag_te_face(te0),  P1->uv, &wedge_err, T1,
                    T2,    uv_own(te0, X0), uv_twin(te0, X0), uv_twin(te1, X1), F1tw,   F2tw};
    cs.wedge = table_wedge;
    cs.ctx = &w;
    AG_XFF_START fwd, bwd;
    ag_xff_start_table(&cs, &fwd, &bwd);
    outcome(&fwd, out_plus);
    outcome(&bwd, out_minus);
    if (wedge_err) {
        *err = wedge_err;
        return 1;
    }
    return 0;
}
