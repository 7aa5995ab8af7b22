// Reads one kernel object stream from memory; a point, list or point
// container that is read is checked, copied, compared with its copy,
// written again and freed.
#include <cstddef>
#include <cstdint>

#include "geometry/ag_kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int started = ag_init();
    (void)started;
    if (size > (1u << 20))
        return 0;
    AG_MEM_BLOCK block = {(int)size, const_cast<unsigned char*>(data)};
    void* ob = ag_read_mem(&block);
    int type = ag_type(ob);
    bool container =
        (type >= AG_LIST_ID && type <= AG_SP_ARRAY_ID) || type == AG_CRVS_LIST_ID || type == AG_SRFS_LIST_ID;
    if (ob && container) {
        ag_check(ob);
        void* copy = ag_copy(ob);
        ag_compare(ob, copy);
        ag_free(&copy);
        AG_MEM_BLOCK* again = ag_write_mem(ob);
        ag_mem_block_free(&again);
    }
    ag_free(&ob);
    return 0;
}
