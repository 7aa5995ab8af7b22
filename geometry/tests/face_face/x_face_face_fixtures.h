// Faces over special surfaces for the face/face driver's tests, each with
// the boundary of its whole domain.
#pragma once

#include <cmath>

#include "geometry/ag_surface.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/ag_topology.h"
#include "geometry/ag_xff_driver.h"

namespace xff_faces {

inline AG_FACE* face_on(AG_SURFACE* srf, int flip = 0)
{
    return ag_face_new(nullptr, nullptr, nullptr, srf, flip, 0, ag_srf_boundary(srf, 1));
}

// The cylinder of radius r about z from z = -2 to 2.
inline AG_FACE* cylinder_face(double r = 1.0, int flip = 0)
{
    int code = 0;
    const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2};
    return face_on(ag_srf_cylinder(p, q, r, &code), flip);
}

// The square [-h, h]^2 of the plane through (0, 0, z0) tilted about y by
// tilt (its x side rising along z).
inline AG_FACE* square_face(double h, double z0 = 0, int flip = 0, double tilt = 0)
{
    const double o[3] = {0, 0, z0}, a[3] = {std::cos(tilt), 0, std::sin(tilt)}, b[3] = {0, 1, 0};
    const double rect[4] = {-h, -h, h, h};
    return face_on(ag_srf_plane_rect(o, a, b, rect), flip);
}

// The sphere of radius r about c.
inline AG_FACE* sphere_face(const double* c, double r, int flip = 0)
{
    int code = 0;
    return face_on(ag_srf_sphere(c, r, &code), flip);
}

// The cone about z from its apex at the origin (radius 0) to radius r at
// height 1.
inline AG_FACE* cone_face(double r, int flip = 0)
{
    int code = 0;
    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 1};
    return face_on(ag_srf_cone(p, q, 0.0, r, &code), flip);
}

// One run of the face/face driver on two faces it then owns: the new
// edges' rings, the error and the count, freed with the faces.
struct FaceFaceRun {
    AG_FACE* A;
    AG_FACE* B;
    AG_XFF_HEADER hdr{};
    int err = 0;
    int made = 0;
    FaceFaceRun(AG_FACE* a, AG_FACE* b, double ftol = 1e-6) : A(a), B(b)
    {
        hdr.fA = a;
        hdr.fB = b;
        hdr.ftol = ftol;
        made = ag_x_face_face(&hdr, &err);
    }
    ~FaceFaceRun()
    {
        ag_tedl_ring_free(&hdr.nteAdp);
        ag_tedl_ring_free(&hdr.nteBdp);
        ag_face_release(&A);
        ag_face_release(&B);
    }
};

}  // namespace xff_faces
