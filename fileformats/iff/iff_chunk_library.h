#ifndef QM_FILEFORMATS_IFF_CHUNK_LIBRARY_H
#define QM_FILEFORMATS_IFF_CHUNK_LIBRARY_H
/* The reading side of the IFF chunk container and its tiled images: the
 * container is walked, the image header read, and the tiles, in whatever
 * order and size the file holds them, are delivered as rows. Every call sets
 * the calling thread's error value. */
#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct IffImage IffImage;

/* Context flags the caller may change. */
enum { IFF_FLAG_LAST_ROW_FIRST = 0x10000, IFF_FLAG_FILE_CHANNELS = 0x40000, IFF_FLAG_16BIT_OUTPUT = 0x100000 };

/* Header channel flags. */
enum { IFF_COLOUR = 0x01, IFF_ALPHA = 0x02, IFF_DEPTH = 0x04, IFF_NO_COLOUR = 0x10 };

/* A decoder turns one tile's data into plain pixels: row by row, the mask's
 * channels in increasing order, each value big-endian in `bytes` bytes.
 * It returns 0, or an error value. An encoder does the reverse. */
typedef int (*IffDecoder)(const unsigned char* data, size_t size, unsigned width, unsigned height, unsigned channels,
                          unsigned bytes, unsigned char* pixels);
typedef int (*IffEncoder)(const unsigned char* pixels, unsigned width, unsigned height, unsigned channels,
                          unsigned bytes, unsigned char* data, size_t* size);

IffImage* iffOpenImage(const char* path);
IffImage* iffOpenImageW(const char16_t* path);
int iffGetImageSize(IffImage* image, uint32_t* width, uint32_t* height);
int iffSetImageFlags(IffImage* image, uint32_t flags, int on);
int iffSetImageBytes(IffImage* image, int bytes);
int iffReadImageRow(IffImage* image, void* colourRow, void* depthRow);
int iffCloseImage(IffImage* image);

int iffGetError(void);
void iffSetError(int error);

/* Header queries; each reads the header first when needed. */
int iffGetChannelFlags(IffImage* image, uint32_t* flags);
int iffGetRatio(IffImage* image, uint16_t* numerator, uint16_t* denominator);
int iffGetBytesPerChannel(IffImage* image, int* bytes);
int iffGetCompression(IffImage* image, uint32_t* compression);
int iffGetTileCount(IffImage* image, uint32_t* tiles);
int iffGetOrigin(IffImage* image, uint32_t* x, uint32_t* y);
int iffGetVersion(IffImage* image, uint32_t* version);
/* An attribute field of "FLDS" by id; its data stays owned by the image. */
int iffGetField(IffImage* image, uint32_t id, const void** data, uint32_t* size);

/* User codecs live at indices 32 .. 63; the name is copied. */
int iffRegisterCodec(int index, const char* name, IffEncoder encoder, IffDecoder decoder);
/* Indices above 63 answer the empty entry. */
int iffGetCodec(int index, const char** name, IffEncoder* encoder, IffDecoder* decoder);

#ifdef __cplusplus
}
#endif

#endif
