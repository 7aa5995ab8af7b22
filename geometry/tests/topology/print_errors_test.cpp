// The data-check report descends from a failed face into its surface and
// from a failed trimming edge into its curves.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using PrintErrors = KernelTest;

// The stream allocates its own buffer, which the caller has to free, so the text is copied into a
// string before that.
std::string report(void* ob)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    ag_print_errors_top(ob, out);
    // open_memstream guarantees text and size only after a flush or close, so the stream is closed
    // before text is read.
    std::fclose(out);
    std::string s(text ? text : "");
    std::free(text);
    return s;
}

TEST_F(PrintErrors, BrokenSurfaceIsNamedUnderItsFace)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_FACE* f = cube->face0->next;
    // A flaw that leaves the surface's points alone.
    int stype = f->srf->stype;
    f->srf->stype = 300;
    EXPECT_EQ(ag_check(f), 11);
    std::string text = report(cube);
    EXPECT_NE(text.find("ERROR IN AG_SHELL DATA"), std::string::npos) << text;
    // Faces count from 0 along the list: face0->next, the damaged one, is reported as Face 1.
    EXPECT_NE(text.find("Face 1: 11: The face has a bad ->srf"), std::string::npos) << text;
    EXPECT_NE(text.find("Surface: 13: ->stype < 0 or ->stype > 255."), std::string::npos) << text;
    f->srf->stype = stype;
    ag_free(&cube);
}

TEST_F(PrintErrors, BrokenPedgeIsNamedUnderItsEdge)
{
    AG_SHELL* cube = topo_test::cube_shell();
    AG_TEDGE* te = cube->face0->ob->te0;
    int nbs = te->pedge->nbs;
    // Only the count is changed, not the spline list, so putting the old number back makes the
    // pedge whole again before ag_free.
    te->pedge->nbs = 0;
    std::string text = report(te);
    EXPECT_NE(text.find("16: The tedge's parameter space curve is bad"), std::string::npos) << text;
    EXPECT_NE(text.find("Pedge: 3: ->nbs < 1."), std::string::npos) << text;
    te->pedge->nbs = nbs;
    ag_free(&cube);
}

}  // namespace
