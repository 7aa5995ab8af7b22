/* Small dense matrices addressed through row pointers, and the builders of
 * homogeneous transform matrices. */
#include "geometry/ag_numeric.h"

#include <math.h>

/* Matrices are arrays of row pointers, and a transform of n-dimensional points has n + 1 rows and
   columns, with points as column vectors and the translation in the last column. The builders fill
   such matrices, and ag_transform_pt applies one and divides by the homogeneous weight. Inversion
   and the Jacobi eigen solver overwrite their input; both start from an identity in the output and
   apply each step to it as well. */
int ag_mat_identity(double** rows, int n)
{
    if (n <= 0)
        return -1;
    for (int i = 0; i < n; ++i) {
        if (!rows[i])
            return -1;
        for (int j = 0; j < n; ++j)
            rows[i][j] = i == j ? 1.0 : 0.0;
    }
    return 0;
}

int ag_mat_equal(double** A, double** B, int rows, int columns)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            if (A[i][j] != B[i][j])
                return 0;
    return 1;
}

void ag_rows_copy(double** from, double** to, int rows, int length)
{
    for (int i = 0; i < rows; ++i)
        ag_v_copy(from[i], to[i], length);
}

int ag_rows_setup(double** rows, double* block, int count, int length)
{
    for (int i = 0; i < count; ++i)
        rows[i] = block + (size_t)i * length;
    return count;
}

/* C must not share rows with A or B, because its elements are written while those rows are still
   being read. */
void ag_mat_mul(double** A, double** B, double** C, int rows, int inner, int columns)
{
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            double s = 0.0;
            for (int k = 0; k < inner; ++k)
                s += A[j][k] * B[k][i];
            C[j][i] = s;
        }
}

void ag_mat_vec(double** M, const double* v, double* out, int n) { ag_mat_vec_rows(M, v, out, n, n); }

void ag_mat_vec_rows(double** M, const double* v, double* out, int length, int rows)
{
    for (int i = 0; i < rows; ++i)
        out[i] = ag_v_dot(M[i], v, length);
}

void ag_mat_affine_vec(double** M, const double* v, double* out, int n, int rows)
{
    for (int i = 0; i < rows; ++i)
        out[i] = ag_v_dot(M[i], v, n) + M[i][n];
}

int ag_transform_pt(double** M, const double* v, double* out, int n, int m)
{
    (void)m;
    /* The weight is taken before out is written, and tmp holds the sums, so out may be v itself.
       With a zero weight out is left undivided. */
    double w = ag_v_dot(M[n], v, n) + M[n][n];
    double local[AG_MAX_DIM];
    double* tmp = n <= AG_MAX_DIM ? local : ag_alloc_dbl(n);
    if (!tmp)
        return -1;
    ag_mat_affine_vec(M, v, tmp, n, n);
    ag_v_copy(tmp, out, n);
    if (tmp != local)
        ag_free_dbl(&tmp, n);
    if (w == 0.0)
        return -1;
    ag_v_scale(1.0 / w, out, out, n);
    return 0;
}

static int rows_present(double** rows, int count)
{
    if (!rows)
        return 0;
    for (int i = 0; i < count; ++i)
        if (!rows[i])
            return 0;
    return 1;
}

/* The normal u must have unit length. A point x goes to x - 2 (u . (x - p)) u: with p = (0, 0, 5)
   and u = (0, 0, 1) row 2 is 0, 0, -1, 10, so z = 1 lands on 9. */
int ag_mat_mirror(const double* p, const double* u, double** rows, int n)
{
    if (n <= 0 || !p || !u || !rows_present(rows, n + 1))
        return -1;
    double pu = ag_v_dot(p, u, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            rows[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * u[i] * u[j];
        rows[i][n] = 2.0 * u[i] * pu;
    }
    ag_v_zero(rows[n], n);
    rows[n][n] = 1.0;
    return 0;
}

int ag_mat_scale(const double* c, double s, double** rows, int n)
{
    if (n <= 0 || !c || !rows_present(rows, n + 1))
        return -1;
    (void)ag_mat_identity(rows, n + 1); /* the rows were found present above */
    for (int i = 0; i < n; ++i) {
        rows[i][i] = s;
        /* This keeps c fixed: with s = 3 and c[i] = 2 the translation is -4, and 3 * 2 - 4 = 2. */
        rows[i][n] = (1.0 - s) * c[i];
    }
    return 0;
}

int ag_mat_scale3(const double* c, double s, double** rows) { return ag_mat_scale(c, s, rows, 3); }

int ag_mat_translate(const double* v, double** rows, int n)
{
    if (n <= 0 || !v || !rows_present(rows, n + 1))
        return -1;
    (void)ag_mat_identity(rows, n + 1); /* the rows were found present above */
    for (int i = 0; i < n; ++i)
        rows[i][n] = v[i];
    return 0;
}

/* The axis u must have unit length. A quarter turn about z gives rows[1][0] = 1 and so takes x to
   y. */
void ag_mat_rotation_axis(const double* u, double theta, double** rows)
{
    double c = cos(theta), s = sin(theta), k = 1.0 - c;
    double x = u[0], y = u[1], z = u[2];
    rows[0][0] = c + k * x * x;
    rows[0][1] = k * x * y - z * s;
    rows[0][2] = k * x * z + y * s;
    rows[1][0] = k * x * y + z * s;
    rows[1][1] = c + k * y * y;
    rows[1][2] = k * y * z - x * s;
    rows[2][0] = k * x * z - y * s;
    rows[2][1] = k * y * z + x * s;
    rows[2][2] = c + k * z * z;
    rows[0][3] = rows[1][3] = rows[2][3] = 0.0;
    rows[3][0] = rows[3][1] = rows[3][2] = 0.0;
    rows[3][3] = 1.0;
}

void ag_mat_rotation_about(const double* P, const double* u, double theta, double** rows)
{
    ag_mat_rotation_axis(u, theta, rows);
    /* T(P) R T(-P) keeps R and moves the translation to P - R P. */
    for (int i = 0; i < 3; ++i)
        rows[i][3] = P[i] - ag_v_dot(rows[i], P, 3);
}

int ag_mat_transpose(double** A, int n, int m, double** B)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i && j < m; ++j) {
            /* Both values are read before either is written, so B may be A. */
            double a = A[i][j], b = A[j][i];
            B[j][i] = a;
            B[i][j] = b;
        }
    return 0;
}

/* Gauss-Jordan elimination with row pivoting turns A into the identity while the same steps turn
   the identity into the inverse. Pivoting exchanges row pointers, not values, so the result must
   be read through inverse, whose pointers may no longer follow the order of their memory. Answers
   1 for a matrix taken as singular. */
int ag_mat_invert(double** A, int n, double** inverse, double* det)
{
    const double eps = AG_EPS;
    const double zero = 10.0 * eps;
    if (ag_mat_identity(inverse, n) != 0)
        return -1;
    double d = 1.0;
    for (int j = 0; j < n; ++j) {
        int pivot = j;
        double sum = 0.0;
        for (int i = j; i < n; ++i) {
            sum += fabs(A[i][j]);
            if (fabs(A[i][j]) > fabs(A[pivot][j]))
                pivot = i;
        }
        /* The sum covers only rows not yet used as pivots. For n = 3 the limits are 30000 eps
           squared, then 200 eps and 100 eps. */
        double limit = j == 0 ? (100.0 * eps) * (100.0 * eps) * n : 100.0 * eps * (n - j);
        if (sum < limit) {
            if (det)
                *det = 0.0;
            return 1;
        }
        if (pivot != j) {
            double* t = A[j];
            A[j] = A[pivot];
            A[pivot] = t;
            t = inverse[j];
            inverse[j] = inverse[pivot];
            inverse[pivot] = t;
            d = -d;
        }
        double p = A[j][j];
        d *= p;
        for (int k = 0; k < n; ++k) {
            A[j][k] /= p;
            inverse[j][k] /= p;
        }
        for (int i = 0; i < n; ++i) {
            if (i == j)
                continue;
            double f = A[i][j];
            if (f == 0.0)
                continue;
            for (int k = 0; k < n; ++k) {
                A[i][k] -= f * A[j][k];
                inverse[i][k] -= f * inverse[j][k];
                /* Residue under 10 eps becomes an exact zero, which also lets the test on f skip
                   that row later. */
                if (fabs(A[i][k]) < zero)
                    A[i][k] = 0.0;
            }
        }
    }
    if (det)
        *det = d;
    return 0;
}

void ag_jacobi_rotate(double** V, double** S, int p, int q, int n)
{
    double a = (S[p][p] - S[q][q]) / 2.0, b = -S[p][q];
    double d = sqrt(a * a + b * b);
    /* The half-angle form with fabs(a) chooses the smaller rotation, so s stays within 1 / sqrt(2)
       in size. For S[p][p] = S[q][q] = 2 and S[p][q] = 1, s is about -0.707 and the diagonal
       becomes 3 and 1. a and b must not both be zero, since d divides. */
    double s = (b / d) / sqrt(2.0 * (1.0 + fabs(a) / d));
    if (a < 0.0)
        s = -s;
    double c = sqrt(1.0 - s * s);
    for (int k = 0; k < n; ++k) {
        if (k == p || k == q)
            continue;
        double x = S[k][p], y = S[k][q];
        S[k][p] = S[p][k] = c * x - s * y;
        S[k][q] = S[q][k] = s * x + c * y;
    }
    double pp = S[p][p], qq = S[q][q], pq = S[p][q];
    S[p][p] = c * c * pp - 2.0 * s * c * pq + s * s * qq;
    S[q][q] = s * s * pp + 2.0 * s * c * pq + c * c * qq;
    S[p][q] = S[q][p] = 0.0;
    for (int k = 0; k < n; ++k) {
        double x = V[k][p], y = V[k][q];
        V[k][p] = c * x - s * y;
        V[k][q] = s * x + c * y;
    }
}

/* S must be symmetric, as only its lower triangle is searched for the largest element. On
   convergence the diagonal holds the eigenvalues in no set order, and column k of V the vector for
   S[k][k]. */
void ag_jacobi_eigen(double** S, double** V, int n, int limit, double tol, int* not_converged)
{
    *not_converged = ag_mat_identity(V, n) != 0;
    if (*not_converged)
        return; /* no rows for the vectors: nothing can be rotated into them */
    for (int iter = 0;; ++iter) {
        int p = 1, q = 0;
        double best = -1.0;
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < i; ++j)
                if (fabs(S[i][j]) > best) {
                    best = fabs(S[i][j]);
                    p = i;
                    q = j;
                }
        if (n < 2 || best <= tol)
            return;
        /* The tolerance is tested first, so reaching it with the last allowed rotation still
           counts as converged. */
        if (iter >= limit) {
            *not_converged = 1;
            return;
        }
        ag_jacobi_rotate(V, S, p, q, n);
    }
}

/* Scores signed permutations by the sum of the elements they match: perm[c] is the row matched to
   column c and sign[c] its sign. Only a strictly greater score replaces the current choice, so
   ties keep the earlier one. */
void ag_mat_best_axis_perm(double** M, int perm[3], int sign[3])
{
    double rows_triple = ag_v_triple(M[0], M[1], M[2]);
    int want = rows_triple >= 0.0 ? 1 : -1;
    perm[0] = 0;
    perm[1] = 1;
    perm[2] = 2;
    sign[0] = sign[1] = sign[2] = 1;
    double best = M[0][0] + M[1][1] + M[2][2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == j)
                continue;
            int k = 3 - i - j;
            /* Parity of the permutation (i, j, k). */
            int parity = ((i == 0 && j == 1) || (i == 1 && j == 2) || (i == 2 && j == 0)) ? 1 : -1;
            for (int pattern = 0; pattern < 8; ++pattern) {
                int o = pattern & 1 ? -1 : 1, t = pattern & 2 ? -1 : 1, m = pattern & 4 ? -1 : 1;
                /* Half of the eight sign patterns pass, those that give the permutation the
                   handedness of M's rows. */
                if (parity * o * t * m != want)
                    continue;
                double score = o * M[i][0] + t * M[j][1] + m * M[k][2];
                if (score > best) {
                    best = score;
                    perm[0] = i;
                    perm[1] = j;
                    perm[2] = k;
                    sign[0] = o;
                    sign[1] = t;
                    sign[2] = m;
                }
            }
        }
}

/* For a rotation by t about a unit axis u, the differences form 2 sin(t) u and the trace is 1 + 2
   cos(t). A quarter turn about z gives a = (0, 0, 2), sine 1 and cosine 0. The sine is never
   negative; the axis direction carries the sense of the turn. */
void ag_mat_axis_angle(double** r, double axis[3], double* sine, double* cosine)
{
    double a[3] = {r[2][1] - r[1][2], r[0][2] - r[2][0], r[1][0] - r[0][1]};
    double len = ag_v_len(a, 3);
    *sine = len / 2.0;
    *cosine = (r[0][0] + r[1][1] + r[2][2] - 1.0) / 2.0;
    if (len == 0.0) {
        /* Setting a vector answers the vector it filled. */
        (void)ag_v3_set(axis, 1.0, 0.0, 0.0);
        return;
    }
    /* Near a half turn a is too short to give a precise direction. The diagonal holds cos + (1 -
       cos) u[i]^2, which yields the size of each component, and a supplies only the signs. */
    if (len < 0.001 && *cosine < 0.0) {
        for (int i = 0; i < 3; ++i) {
            double m = sqrt(fabs(r[i][i] - *cosine) / (1.0 - *cosine));
            axis[i] = a[i] < 0.0 ? -m : m;
        }
        return;
    }
    ag_v_scale(1.0 / len, a, axis, 3);
}
