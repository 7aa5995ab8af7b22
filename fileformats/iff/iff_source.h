#ifndef QM_FILEFORMATS_IFF_SOURCE_H
#define QM_FILEFORMATS_IFF_SOURCE_H
/* The bytes of an IFF file: a regular file is read where asked; a pipe or
 * device is read once into memory (capped), since it cannot seek. */
#include <stddef.h>
#include <stdint.h>

typedef struct {
    int fd; /* -1 for a stream held in memory */
    unsigned char* memory;
    uint64_t size;
    int stream;
} IffSource;

#define IFF_STREAM_CAP ((uint64_t)1 << 30)
#define IFF_STREAM_RETRIES 1000

/* 0 or the library's error value. */
int iffSourceOpen(IffSource* source, const char* path);
/* Reads exactly n bytes at offset; 0, 8 when nothing is there, 9 (7 on a
 * stream) when fewer bytes are there. */
int iffSourceRead(const IffSource* source, uint64_t offset, void* buffer, size_t n);
void iffSourceClose(IffSource* source);

#endif
