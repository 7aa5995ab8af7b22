// OpenCASCADE's unbounded analytic surface for one of our special planes,
// cylinders, cones, spheres and tori: the peer of the closed-form intersections
// in the reference tests and the benchmarks.
#pragma once

#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>

#include <cmath>

#include "geometry/ag_surface_analytic.h"

namespace occt_special {

inline gp_Ax3 frame(const double* p, const double* d)
{
    return gp_Ax3(gp_Pnt(p[0], p[1], p[2]), gp_Dir(d[0], d[1], d[2]));
}

inline Handle(Geom_Surface) theirs_of(AG_SURFACE* s)
{
    int err = 0;
    void* d = ag_srf_special_get(s, &err);
    switch (ag_srf_special(s)) {
    case AG_SRF_PLANE: {
        auto* p = static_cast<AG_PLANE_DATA*>(d);
        return new Geom_Plane(frame(p->origin, p->normal));
    }
    case AG_SRF_CYLINDER: {
        auto* c = static_cast<AG_CYLINDER_DATA*>(d);
        return new Geom_CylindricalSurface(frame(c->centre0, c->axis), c->radius);
    }
    case AG_SRF_CONE: {
        auto* c = static_cast<AG_CONE_DATA*>(d);
        return new Geom_ConicalSurface(frame(c->centre1, c->axis), std::atan((c->radius1 - c->radius0) / c->height),
                                       c->radius1);
    }
    case AG_SRF_TORUS: {
        auto* t = static_cast<AG_TORUS_DATA*>(d);
        return new Geom_ToroidalSurface(frame(t->centre, t->axis), t->major_radius, t->minor_radius);
    }
    default: {
        auto* c = static_cast<AG_SPHERE_DATA*>(d);
        return new Geom_SphericalSurface(frame(c->centre, c->axis), c->radius);
    }
    }
}

}  // namespace occt_special
