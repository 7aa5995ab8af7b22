// Reads one kernel object stream from memory; a topology record, a mesh
// element, a patch, a plate or a tessellation mesh that is read is checked, copied, written
// again and freed.
#include <cstddef>
#include <cstdint>

#include "geometry/ag_topology.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int started = ag_init();
    (void)started;
    if (size > (1u << 20))
        return 0;
    AG_MEM_BLOCK block = {(int)size, const_cast<unsigned char*>(data)};
    void* ob = ag_read_mem(&block);
    int type = ag_type(ob);
    if (ob &&
        ((type >= AG_TEDGE_ID && type <= AG_ASSEMBLY_ID) || (type >= AG_MESHVERTEX_ID && type <= AG_TRIBEZIER_ID) ||
         type == AG_PLATE_ID || type == AG_TSS_MESH_ID)) {
        ag_check(ob);
        void* copy = ag_copy(ob);
        ag_free(&copy);
        AG_MEM_BLOCK* again = ag_write_mem(ob);
        ag_mem_block_free(&again);
    }
    ag_free(&ob);
    return 0;
}
