#ifndef QM_FILEFORMATS_IFF_CODECS_H
#define QM_FILEFORMATS_IFF_CODECS_H
/* Tile codecs: the four built in and the registered ones. Every codec
 * decodes into plain pixels: row by row, the mask's channels in increasing
 * order, each value big-endian in `bytes` bytes. */
#include <stddef.h>

/* 0, 23 when the data does not make exactly one tile, 108 when no codec
 * is registered at the index. */
int iffDecodeTile(unsigned codec, const unsigned char* data, size_t size, unsigned width, unsigned height,
                  unsigned channels, unsigned bytes, unsigned char* plain);

#endif
