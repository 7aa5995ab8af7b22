// The topology streams read back by an independent Python reader that
// knows only the byte layout: it must find every record and the same twin
// pairs the kernel wrote.
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/temp_files.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/topology/topology_fixtures.h"

namespace {

using TopologyStreamPython = KernelTest;

std::string decode(void* ob)
{
    std::string path = std::string(kyOS::tempDirectory().path().asUTF8()) + "/agtopoXXXXXX";
    int fd = mkstemp(path.data());
    AG_MEM_BLOCK* blk = ag_write_mem(ob);
    if (fd < 0 || !blk)
        return "";
    if (write(fd, blk->data, blk->count) != blk->count)
        return "";
    close(fd);
    ag_mem_block_free(&blk);
    std::string command = "/usr/bin/python3 " QM_GEOMETRY_TEST_DIR "/topology_stream_reader.py " + path;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        pclose(pipe);
    unlink(path.c_str());
    return out;
}

std::string expected(const char* cls, const std::vector<AG_TEDGE*>& edges)
{
    std::ostringstream s;
    s << "class " << cls << "\nrest 0\nedges " << edges.size() << "\ntwins";
    for (int p : topo_test::twin_positions(edges))
        s << ' ' << p;
    s << '\n';
    return s.str();
}

TEST_F(TopologyStreamPython, ShellAndFaceStreamsDecodeToTheSamePairs)
{
    AG_SHELL* cube = topo_test::cube_shell();
    EXPECT_EQ(decode(cube), expected("AG_SHELL", topo_test::shell_tedges(cube)));
    ag_free(&cube);

    // Seam pairs inside one face, and a face with a hole.
    AG_FACE* f = topo_test::cylinder_face_with_hole();
    AG_SHELL* one = ag_shell_new(nullptr, nullptr, nullptr, 0, f);
    EXPECT_EQ(decode(f), expected("AG_FACE", topo_test::shell_tedges(one)));
    EXPECT_EQ(decode(one), expected("AG_SHELL", topo_test::shell_tedges(one)));
    ag_free(&one);
}

}  // namespace
