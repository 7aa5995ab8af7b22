// Trimmed faces with windows shared by the intersection tests and their
// reference programs.
#pragma once

#include "geometry/tests/topology/topology_fixtures.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace window_faces {

// The sphere face with a square window [0.2, 0.6] x [0.6, 0.8] near its
// north pole.
inline AG_FACE* sphere_with_window()
{
    AG_FACE* face = topo_test::sphere_face();
    AG_BOUNDARY* hole = uv_test::polygon({0.2, 0.6, 0.2, 0.8, 0.6, 0.8, 0.6, 0.6}, 1, face->ob);
    hole->owner = face;
    return face;
}

}  // namespace window_faces
