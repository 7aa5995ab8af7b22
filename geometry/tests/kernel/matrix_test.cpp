// Transform matrices, the shared transform work matrix and the generic
// transforms that use them.
#include <cmath>

#include "geometry/tests/kernel/sample_class.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using Matrices = KernelTest;

// A square matrix of order n, at most 4, in the row-pointer form the kernel takes. All entries
// start at zero, so tests set only the others. The row pointers refer to this object's own block,
// so pass it by its rows and do not copy it.
struct Matrix {
    double block[16] = {};
    double* rows[4];
    explicit Matrix(int n) { ag_rows_setup(rows, block, n, n); }
};

TEST_F(Matrices, RotationByNinetyDegreesMapsXToY)
{
    // The generic transforms find their methods through the type id, so the sample class is
    // installed before a SampleOb is passed to them.
    sample::install();
    SampleOb point = {AG_GOB_ID, 2, {1.0, 0.0, 0.0}};
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    ASSERT_EQ(ag_rotate(&point, origin, z, 90.0), 0);
    EXPECT_NEAR(point.p[0], 0.0, 1e-15);
    EXPECT_NEAR(point.p[1], 1.0, 1e-15);

    SampleOb space = {AG_GOB_ID, 3, {1.0, 0.0, 5.0}};
    const double centre[3] = {1, 1, 0};
    ASSERT_EQ(ag_rotate(&space, centre, z, 90.0), 0);
    // Relative to the centre the point is (0, -1, 5). A quarter turn about z makes that (1, 0, 5),
    // and adding the centre back gives (2, 1, 5).
    EXPECT_NEAR(space.p[0], 2.0, 1e-15);
    EXPECT_NEAR(space.p[1], 1.0, 1e-15);
    EXPECT_NEAR(space.p[2], 5.0, 1e-15);

    Matrix m(4);
    // This function takes radians, while ag_rotate above takes degrees.
    ag_mat_rotation_axis(z, M_PI / 2, m.rows);
    double x[3] = {1, 0, 0}, out[3];
    ag_mat_vec(m.rows, x, out, 3);
    EXPECT_NEAR(out[0], 0.0, 1e-15);
    EXPECT_NEAR(out[1], 1.0, 1e-15);
}

TEST_F(Matrices, WorkMatrixGrowsAndReturnsToTheStaticOne)
{
    // The argument is the dimension of the space; the matrix has one row and one column more for
    // the homogeneous part.
    double** small = ag_transform_work(2);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(ag_transform_work(4), small) << "dimension 4 still fits the static 5x5";
    double** grown = ag_transform_work(6);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, small);
    EXPECT_EQ(kernel_test::live_allocations(), 2) << "row pointers and one block";
    // Dimension 6 means 7 x 7, so index 6 is the last valid one and neighbouring rows lie 7
    // doubles apart.
    grown[6][6] = 42.0;
    EXPECT_EQ(grown[1] - grown[0], 7);
    EXPECT_EQ(ag_transform_work(5), grown) << "a smaller request reuses the grown matrix";
    // The 42 written earlier is still there, so callers must fill every entry they use.
    EXPECT_EQ(grown[6][6], 42.0) << "contents are not cleared";
    double** larger = ag_transform_work(8);
    EXPECT_EQ(kernel_test::live_allocations(), 2) << "the old grown matrix was freed";
    // Dimension 8 has rows of 9 doubles in one block, and row 8 starts 8 * 9 = 72 after row 0.
    EXPECT_EQ(larger[8] - larger[0], 72);
    // A request that fits the static matrix gives up the grown one, which leaves no live blocks.
    // Pointers to the grown matrix are invalid after this.
    EXPECT_EQ(ag_transform_work(2), small);
    EXPECT_EQ(kernel_test::live_allocations(), 0);
}

TEST_F(Matrices, MirrorScaleTranslate)
{
    Matrix m(4);
    const double p[3] = {0, 0, 1}, u[3] = {0, 0, 1};
    // The plane is z = 1 with its normal along z, so z = 3 goes to 2 * 1 - 3 = -1 while x and y
    // stay.
    ASSERT_EQ(ag_mat_mirror(p, u, m.rows, 3), 0);
    double v[3] = {1, 2, 3}, out[3];
    ASSERT_EQ(ag_transform_pt(m.rows, v, out, 3, 3), 0);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 2.0);
    EXPECT_EQ(out[2], -1.0);
    EXPECT_EQ(ag_mat_mirror(nullptr, u, m.rows, 3), -1);
    EXPECT_EQ(ag_mat_mirror(p, u, m.rows, 0), -1);

    const double c[2] = {1, 1};
    Matrix s(3);
    // Scaling about (1, 1) doubles the offset (1, 2) of q to (2, 4), which lands on (3, 5).
    ASSERT_EQ(ag_mat_scale(c, 2.0, s.rows, 2), 0);
    double q[2] = {2, 3}, r[2];
    ag_transform_pt(s.rows, q, r, 2, 2);
    EXPECT_EQ(r[0], 3.0);
    EXPECT_EQ(r[1], 5.0);
    // The same matrix is reused without clearing. The result (3, 4) is q plus c, so the earlier
    // scale factors have been overwritten.
    ASSERT_EQ(ag_mat_translate(c, s.rows, 2), 0);
    ag_transform_pt(s.rows, q, r, 2, 2);
    EXPECT_EQ(r[0], 3.0);
    EXPECT_EQ(r[1], 4.0);

    Matrix projective(4);
    ag_mat_identity(projective.rows, 4);
    // With a zero corner the homogeneous weight of v is 0, so there is nothing to divide by and
    // the call fails.
    projective.rows[3][3] = 0.0;
    EXPECT_EQ(ag_transform_pt(projective.rows, v, out, 3, 3), -1);
}

TEST_F(Matrices, Inversion)
{
    Matrix a(2), inv(2);
    a.rows[0][0] = 2;
    a.rows[1][1] = 4;
    double det = 0;
    ASSERT_EQ(ag_mat_invert(a.rows, 2, inv.rows, &det), 0);
    EXPECT_EQ(det, 8.0);
    EXPECT_EQ(inv.rows[0][0], 0.5);
    EXPECT_EQ(inv.rows[1][1], 0.25);
    EXPECT_EQ(inv.rows[0][1], 0.0);

    // The zero in the first diagonal place means elimination cannot start there without exchanging
    // rows. The determinant is 0 * 0 - 1 * 2 = -2, so the sign has to follow the exchange.
    Matrix swap(2), swap_inv(2);
    swap.rows[0][1] = 1;
    swap.rows[1][0] = 2;
    ASSERT_EQ(ag_mat_invert(swap.rows, 2, swap_inv.rows, &det), 0);
    EXPECT_EQ(det, -2.0);
    EXPECT_EQ(swap_inv.rows[0][1], 0.5);
    EXPECT_EQ(swap_inv.rows[1][0], 1.0);

    Matrix singular(3), out(3);
    singular.rows[0][0] = 1;
    singular.rows[2][2] = 1;
    // A nonzero start value shows that det is written even when the matrix is singular; here the
    // middle row is all zeros.
    det = 5;
    EXPECT_EQ(ag_mat_invert(singular.rows, 3, out.rows, &det), 1);
    EXPECT_EQ(det, 0.0);
}

TEST_F(Matrices, AxisAngleAndEigen)
{
    Matrix id(3);
    ag_mat_identity(id.rows, 3);
    double axis[3], sine = -1, cosine = -1;
    ag_mat_axis_angle(id.rows, axis, &sine, &cosine);
    // An identity has no axis of its own, and the x axis is reported in its place.
    EXPECT_EQ(axis[0], 1.0);
    EXPECT_EQ(sine, 0.0);
    EXPECT_EQ(cosine, 1.0);

    Matrix rot(4);
    const double z[3] = {0, 0, 1};
    ag_mat_rotation_axis(z, 0.5, rot.rows);
    ag_mat_axis_angle(rot.rows, axis, &sine, &cosine);
    EXPECT_NEAR(axis[2], 1.0, 1e-15);
    EXPECT_NEAR(sine, std::sin(0.5), 1e-15);
    EXPECT_NEAR(cosine, std::cos(0.5), 1e-15);

    Matrix s(2), v(2);
    // The symmetric matrix with 2 on the diagonal and 1 beside it has the eigenvalues 2 - 1 = 1
    // and 2 + 1 = 3.
    s.rows[0][0] = 2;
    s.rows[0][1] = s.rows[1][0] = 1;
    s.rows[1][1] = 2;
    int not_converged = -1;
    ag_jacobi_eigen(s.rows, v.rows, 2, 50, 1e-14, &not_converged);
    EXPECT_EQ(not_converged, 0);
    // The solver works in place and leaves the eigenvalues on the diagonal of s. The checks use
    // minimum and maximum so that they do not depend on their order.
    double e0 = s.rows[0][0], e1 = s.rows[1][1];
    EXPECT_NEAR(std::fmin(e0, e1), 1.0, 1e-14);
    EXPECT_NEAR(std::fmax(e0, e1), 3.0, 1e-14);

    Matrix perm(3);
    perm.rows[0][1] = 1;
    perm.rows[1][0] = 1;
    perm.rows[2][2] = -1;  // a proper rotation: the rows swapped and z reversed
    int p[3], sg[3];
    ag_mat_best_axis_perm(perm.rows, p, sg);
    // p[i] is the column holding the entry of row i, and sg[i] is the sign of that entry.
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 2);
    EXPECT_EQ(sg[2], -1);
}

TEST_F(Matrices, ProjectAndTransform4x4)
{
    sample::install();
    SampleOb point = {AG_GOB_ID, 3, {1.0, 2.0, 3.0}};
    const double p[3] = {0, 0, 1}, n[3] = {0, 0, 1};
    ASSERT_EQ(ag_project_plane(&point, p, n), 0);
    EXPECT_EQ(point.p[0], 1.0);
    EXPECT_EQ(point.p[1], 2.0);
    EXPECT_EQ(point.p[2], 1.0);

    // The matrix is flat and row by row, with the translation (10, 20, 30) in the last column. The
    // projected point (1, 2, 1) therefore moves to (11, 22, 31).
    const double m[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    ASSERT_EQ(ag_transform_4x4(&point, m), 0);
    EXPECT_EQ(point.p[0], 11.0);
    EXPECT_EQ(point.p[2], 31.0);
    // A two-dimensional object takes only the x and y parts of the same translation.
    SampleOb flat = {AG_GOB_ID, 2, {1.0, 2.0, 0.0}};
    ASSERT_EQ(ag_transform_4x4(&flat, m), 0);
    EXPECT_EQ(flat.p[0], 11.0);
    EXPECT_EQ(flat.p[1], 22.0);
    double row[4] = {1, 0, 0, 0};
    double* missing[4] = {row, nullptr, row, row};
    EXPECT_EQ(ag_transform(&point, missing), -1);
}

}  // namespace
