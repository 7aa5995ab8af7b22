/* Debug printing and the big-endian binary object stream, with
 * serialisation into memory and run-time replacement of stream methods. */
#include "geometry/kernel/ag_internal.h"

#include <stdint.h>
#include <string.h>

/* Counts the terminator on the reading side: ag_read's buffer holds 98 characters and a NUL, and
   ag_write refuses names of 99 characters or more. */
#define NAME_LIMIT 99

void ag_default_print(const char* text) { fputs(text, stdout); }
void ag_call_print_fn(const char* text) { ag_state.print(text); }

/* NULL only asks for the current function, so a print function that is set cannot be unset here. */
ag_print_fn ag_set_print_fn(ag_print_fn fn)
{
    ag_print_fn previous = ag_state.print;
    if (fn)
        ag_state.print = fn;
    return previous;
}

ag_stream_fn ag_set_read_fn(ag_stream_fn fn)
{
    ag_stream_fn previous = ag_state.read;
    if (fn)
        ag_state.read = fn;
    return previous;
}

/* NULL is ignored here too. ag_write_mem therefore puts the saved hook back by direct assignment,
   which also restores an unset one. */
ag_stream_fn ag_set_write_fn(ag_stream_fn fn)
{
    ag_stream_fn previous = ag_state.write;
    if (fn)
        ag_state.write = fn;
    return previous;
}

ag_stream_fn ag_current_read_fn(void) { return ag_state.read; }
ag_stream_fn ag_current_write_fn(void) { return ag_state.write; }

/* Fills from the last byte backwards, so the result does not depend on the host's byte order:
   0x01020304 in 4 bytes becomes 01 02 03 04. */
static void put_be(uint64_t v, unsigned char* out, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = (unsigned char)(v & 0xffu);
        v >>= 8;
    }
}

static uint64_t get_be(const unsigned char* in, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | in[i];
    return v;
}

/* Answers how many values went out whole. A result below a positive n is the index of the value
   that failed; with no hook set it is 0. */
int ag_write_int32s(const int* values, int n, void* stream)
{
    if (!ag_state.write)
        return 0;
    for (int i = 0; i < n; ++i) {
        unsigned char bytes[4];
        put_be((uint32_t)values[i], bytes, 4);
        if (ag_state.write(bytes, 4, 1, stream) != 1)
            return i;
    }
    return n > 0 ? n : 0;
}

int ag_write_doubles(const double* values, int n, void* stream)
{
    if (!ag_state.write)
        return 0;
    for (int i = 0; i < n; ++i) {
        uint64_t bits;
        unsigned char bytes[8];
        /* Copies the bit pattern without converting the number, so get_be and a second memcpy
           restore exactly the same double. */
        memcpy(&bits, &values[i], 8);
        put_be(bits, bytes, 8);
        if (ag_state.write(bytes, 8, 1, stream) != 1)
            return i;
    }
    return n > 0 ? n : 0;
}

/* The raw bytes land in values itself and are then converted in place, for as many items as the
   hook reports. Bytes 00 00 01 00 become 256. */
int ag_read_int32s(int* values, int n, void* stream)
{
    if (!ag_state.read || n <= 0)
        return 0;
    int got = (int)ag_state.read(values, 4, (size_t)n, stream);
    for (int i = 0; i < got; ++i) {
        unsigned char bytes[4];
        memcpy(bytes, &values[i], 4);
        values[i] = (int)(int32_t)(uint32_t)get_be(bytes, 4);
    }
    return got;
}

int ag_read_doubles(double* values, int n, void* stream)
{
    if (!ag_state.read || n <= 0)
        return 0;
    int got = (int)ag_state.read(values, 8, (size_t)n, stream);
    for (int i = 0; i < got; ++i) {
        unsigned char bytes[8];
        memcpy(bytes, &values[i], 8);
        uint64_t bits = get_be(bytes, 8);
        memcpy(&values[i], &bits, 8);
    }
    return got;
}

/* A record is the class name with its NUL, followed by what the class's write method emits;
   ag_read relies on that order. When the method is absent or fails, the name is already in the
   stream. */
int ag_write(void* ob, void* stream)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    if (!cls || !stream || !cls->name || !ag_state.write)
        return -1;
    size_t len = strlen(cls->name);
    if (len >= NAME_LIMIT)
        return -1;
    if (ag_state.write((void*)cls->name, 1, len + 1, stream) != len + 1)
        return -1;
    return cls->methods.write ? cls->methods.write(ob, stream) : -1;
}

/* How deeply the readers of this thread are nested: the limit protects the
 * calling thread's stack, and the readers' methods take nothing but the
 * stream, so the count belongs to the thread. */
static _Thread_local int read_depth;

void* ag_read(void* stream)
{
    if (!stream || !ag_state.read)
        return NULL;
    char name[NAME_LIMIT];
    int len = 0;
    for (;;) {
        if (len == NAME_LIMIT)
            return NULL;
        /* One byte at a time, because the bytes after the NUL belong to the class's read method
           and must stay in the stream. */
        if (ag_state.read(&name[len], 1, 1, stream) != 1)
            return NULL;
        if (name[len] == '\0')
            break;
        ++len;
    }
    int id = ag_type_by_name(name);
    AG_CLASS* cls = ag_class_of(id);
    if (!cls || !cls->methods.read)
        return NULL;
    /* Containers read their items through here: a damaged stream must not
     * nest them deeper than the stack allows. */
    if (read_depth >= AG_READ_MAX_DEPTH)
        return NULL;
    void* ob = ag_create(id);
    if (!ob)
        return NULL;
    ++read_depth;
    /* The result is stored so that read_depth comes down again on failure as well as on success;
       an early return here would use up the thread's limit for good. */
    int failed = cls->methods.read(stream, ob) != 0;
    --read_depth;
    if (failed) {
        ag_free(&ob);
        return NULL;
    }
    return ob;
}

/* Level 0 stops after the class line. At other levels a class without a print method gives -1,
   with that line already printed. */
int ag_print(void* ob, int level)
{
    AG_CLASS* cls = ag_class_of_object(ob);
    if (!cls)
        return -1;
    char line[160];
    snprintf(line, sizeof line, "CLASS: %s\n", cls->name ? cls->name : "");
    ag_call_print_fn(line);
    if (level == 0)
        return 0;
    return cls->methods.print ? cls->methods.print(ob, level) : -1;
}

/* ---- Serialisation into memory ---- */

/* The block being written or read; each call keeps its own and hands it to
 * the stream hooks below as their stream. */
typedef struct MEM_STREAM {
    /* While writing, base starts an allocation of used + capacity bytes and cursor is base + used.
       Reading needs only cursor and used. */
    unsigned char* base;
    unsigned char* cursor;
    size_t used;     /* bytes written, or bytes left when reading */
    size_t capacity; /* free bytes when writing; the running total when counting */
} MEM_STREAM;

/* Rounds up to a multiple of 1024: 1 and 1024 give 1024, 1025 gives 2048, and 0 stays 0. */
int ag_mem_round(int n) { return (n + 1023) / 1024 * 1024; }

/* Stores nothing but reports full success, so ag_write runs through the whole object and capacity
   ends as its size in bytes. */
static size_t counting_write(void* buf, size_t size, size_t count, void* stream)
{
    (void)buf;
    MEM_STREAM* mem = stream;
    mem->capacity += size * count;
    return count;
}

static size_t memory_write(void* buf, size_t size, size_t count, void* stream)
{
    MEM_STREAM* mem = stream;
    size_t n = size * count;
    if (mem->capacity < n) {
        /* With 1000 bytes used, 24 free and 100 to write, the new block has 2048 bytes, 1048 of
           them free before the copy. If the allocation fails, the old block stays in mem for
           ag_write_mem to release. */
        size_t grown = (size_t)ag_mem_round((int)(mem->used + n));
        unsigned char* bigger = ag_alloc(grown);
        if (!bigger)
            return 0;
        if (mem->used)
            memcpy(bigger, mem->base, mem->used);
        void* old = mem->base;
        ag_dealloc(&old, mem->used + mem->capacity);
        mem->base = bigger;
        mem->cursor = bigger + mem->used;
        mem->capacity = grown - mem->used;
    }
    memcpy(mem->cursor, buf, n);
    mem->cursor += n;
    mem->used += n;
    mem->capacity -= n;
    return count;
}

static size_t memory_read(void* buf, size_t size, size_t count, void* stream)
{
    MEM_STREAM* mem = stream;
    size_t n = size * count;
    /* All or nothing: a request larger than what is left reads no bytes and leaves the cursor
       where it was. */
    if (mem->used < n)
        return 0;
    memcpy(buf, mem->cursor, n);
    mem->cursor += n;
    mem->used -= n;
    return count;
}

/* Writes the object twice, first to count its bytes and then to fill a block of that size. The
   write hook is process-wide, so each way out must put the saved one back. */
AG_MEM_BLOCK* ag_write_mem(void* ob)
{
    MEM_STREAM mem = {0};
    ag_stream_fn saved = ag_state.write;
    ag_state.write = counting_write;
    int r = ag_write(ob, &mem);
    size_t total = mem.capacity;
    /* 0x7ffffc00 is the largest total that ag_mem_round can take, as adding 1023 gives exactly
       0x7fffffff. */
    if (r != 0 || total == 0 || total > 0x7ffffc00u) {
        ag_state.write = saved;
        return NULL;
    }
    size_t capacity = (size_t)ag_mem_round((int)total);
    memset(&mem, 0, sizeof mem);
    mem.base = mem.cursor = ag_alloc(capacity);
    if (!mem.base) {
        ag_state.write = saved;
        return NULL;
    }
    mem.capacity = capacity;
    ag_state.write = memory_write;
    r = ag_write(ob, &mem);
    ag_state.write = saved;
    AG_MEM_BLOCK* block = r == 0 ? ag_alloc(sizeof *block) : NULL;
    if (!block) {
        void* p = mem.base;
        /* Uses the sum, not the first capacity, because memory_write may have replaced the block
           with a larger one. */
        ag_dealloc(&p, mem.used + mem.capacity);
        return NULL;
    }
    block->count = (int)mem.used;
    block->data = mem.base;
    return block;
}

/* Reads straight from the block's data, which remains the caller's. Nested ag_read calls share the
   one cursor, and bytes left after the object are not reported. */
void* ag_read_mem(const AG_MEM_BLOCK* block)
{
    if (!block || block->count <= 0 || !block->data)
        return NULL;
    MEM_STREAM mem = {.cursor = block->data, .used = (size_t)block->count};
    ag_stream_fn saved = ag_state.read;
    ag_state.read = memory_read;
    void* ob = ag_read(&mem);
    ag_state.read = saved;
    return ob;
}

void ag_mem_block_free(AG_MEM_BLOCK** pblock)
{
    if (!pblock || !*pblock)
        return;
    void* data = (*pblock)->data;
    /* The block records only the bytes used, so the allocated size is worked out again by the same
       rounding: a count of 1500 means 2048. Changing count before this call would give a wrong
       size. */
    ag_dealloc(&data, (size_t)ag_mem_round((*pblock)->count));
    ag_dealloc((void**)pblock, sizeof(AG_MEM_BLOCK));
}

/* ---- Method replacement ---- */

ag_print_method ag_set_print_method(int id, ag_print_method fn)
{
    AG_CLASS* cls = id > 0 ? ag_class_of(id) : NULL;
    if (!cls)
        return 0;
    ag_print_method previous = cls->methods.print;
    if (fn)
        cls->methods.print = fn;
    return previous;
}

/* The method sits in the class record, so a new one serves every later ag_read of that class. It
   must consume what the class's write method emits and return 0, or ag_read frees the object. */
ag_read_method ag_set_read_method(int id, ag_read_method fn)
{
    AG_CLASS* cls = id > 0 ? ag_class_of(id) : NULL;
    if (!cls)
        return 0;
    ag_read_method previous = cls->methods.read;
    if (fn)
        cls->methods.read = fn;
    return previous;
}

ag_write_method ag_set_write_method(int id, ag_write_method fn)
{
    AG_CLASS* cls = id > 0 ? ag_class_of(id) : NULL;
    if (!cls)
        return 0;
    ag_write_method previous = cls->methods.write;
    if (fn)
        cls->methods.write = fn;
    return previous;
}

/* As with the other method setters, 0 can mean either an unknown class or a class that had no
   method, and a NULL fn only queries. */
ag_draw_method ag_set_draw_method(int id, ag_draw_method fn)
{
    AG_CLASS* cls = id > 0 ? ag_class_of(id) : NULL;
    if (!cls)
        return 0;
    ag_draw_method previous = cls->methods.draw;
    if (fn)
        cls->methods.draw = fn;
    return previous;
}
