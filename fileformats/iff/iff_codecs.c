/*
 * Keeps a locked table of codecs and turns the stored bytes of one tile into plain pixels.
 * iffDecodeTile picks the method: it first steps down to a simpler packing when the pixel layout
 * does not suit the requested one, then copies raw data, runs a built-in decoder or calls a
 * registered one. The built-in decoders differ only in how they cut the tile into planes or rows;
 * the packet expansion and its bounds checks all sit in unpack, which moves a shared read position
 * forward from call to call.
 */
#define _GNU_SOURCE
#include "fileformats/iff/iff_codecs.h"

#include "fileformats/iff/iff_chunk_library.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

enum { CODEC_NONE = 0, CODEC_RLE = 1, CODEC_QRL = 2, CODEC_QR4 = 3, FIRST_USER = 32, LAST_USER = 63 };

typedef struct {
    char* name;
    IffEncoder encoder;
    IffDecoder decoder;
} Codec;

/* Slots 0 to 64. Registration reaches only 32 to 63, so slot 64 stays zero and serves as the empty
   entry for indices out of range. */
static Codec g_codecs[LAST_USER + 2];
static pthread_mutex_t g_codecLock = PTHREAD_MUTEX_INITIALIZER;
static const char* const k_builtIn[] = {"None", "RLE", "QRL", "QR4"};

int iffRegisterCodec(int index, const char* name, IffEncoder encoder, IffDecoder decoder)
{
    if (index < FIRST_USER || index > LAST_USER || !name) {
        iffSetError(108);
        return 108;
    }
    /* Copied before the lock is taken, so running out of memory leaves the old entry as it was. */
    char* copy = strdup(name);
    if (!copy) {
        iffSetError(33);
        return 33;
    }
    pthread_mutex_lock(&g_codecLock);
    free(g_codecs[index].name);
    g_codecs[index].name = copy;
    g_codecs[index].encoder = encoder;
    g_codecs[index].decoder = decoder;
    pthread_mutex_unlock(&g_codecLock);
    iffSetError(0);
    return 0;
}

/* The built-in codecs answer with their name alone. */
int iffGetCodec(int index, const char** name, IffEncoder* encoder, IffDecoder* decoder)
{
    if (index < 0 || index > LAST_USER)
        index = LAST_USER + 1;
    pthread_mutex_lock(&g_codecLock);
    /* Copied as a whole under the lock, so encoder and decoder come from the same registration. */
    const Codec codec = g_codecs[index];
    pthread_mutex_unlock(&g_codecLock);
    if (name)
        *name = index <= CODEC_QR4 ? k_builtIn[index] : codec.name ? codec.name : "";
    if (encoder)
        *encoder = codec.encoder;
    if (decoder)
        *decoder = codec.decoder;
    iffSetError(0);
    return 0;
}

/* Expands packets of `item`-byte items into `count` items spaced `stride`
 * bytes apart: a header byte h, n = (h & 0x7F) + 1, then one item repeated
 * n times (top bit set) or n literal items. */
static int unpack(const unsigned char** data, const unsigned char* end, unsigned char* out, size_t count, unsigned item,
                  size_t stride)
{
    /* The caller's position moves only on success; the next call then continues with the packet
       after the last one used. */
    const unsigned char* in = *data;
    size_t done = 0;
    while (done < count) {
        if (in >= end)
            return 23;
        const unsigned header = *in++;
        const size_t n = (header & 0x7F) + 1;
        const int run = header & 0x80;
        /* Checked before anything is copied: a packet may not run past the items still wanted nor
           past the input. Header 0x82 gives n = 3 as a run and needs one item of input; 0x02 gives
           three literals and needs three. */
        if (n > count - done || (size_t)(end - in) < (run ? item : n * item))
            return 23;
        for (size_t k = 0; k < n; ++k, ++done)
            memcpy(out + done * stride, run ? in : in + k * item, item);
        in += run ? item : n * item;
    }
    *data = in;
    return 0;
}

/* The data is one packed plane per byte position and channel, with the high bytes of all channels
   first. With 3 channels of 2 bytes, position 1 of channel 2 starts at offset 2 * 2 + 1 = 5 and
   recurs every 6 bytes. */
static int decodeRle(const unsigned char* data, size_t size, size_t pixels, unsigned channels, unsigned bytes,
                     unsigned char* plain)
{
    const unsigned char* end = data + size;
    for (unsigned position = 0; position < bytes; ++position)
        for (unsigned channel = 0; channel < channels; ++channel) {
            const int error =
                unpack(&data, end, plain + channel * bytes + position, pixels, 1, (size_t)channels * bytes);
            if (error)
                return error;
        }
    return 0;
}

/* Colour pixels per row, then channel 0 per row when the mask holds it. */
static int decodeQrl(const unsigned char* data, size_t size, unsigned width, unsigned height, unsigned channels,
                     unsigned char* plain)
{
    const unsigned char* end = data + size;
    const size_t rowBytes = (size_t)width * channels;
    const unsigned colourAt = channels == 4 ? 1 : 0;
    for (unsigned row = 0; row < height; ++row) {
        const int error = unpack(&data, end, plain + row * rowBytes + colourAt, width, 3, channels);
        if (error)
            return error;
    }
    if (channels == 4)
        for (unsigned row = 0; row < height; ++row) {
            const int error = unpack(&data, end, plain + row * rowBytes, width, 1, 4);
            if (error)
                return error;
        }
    return 0;
}

/* Whole four-byte pixels are the items. Each row is unpacked by itself, so a packet that crosses a
   row end is refused. */
static int decodeQr4(const unsigned char* data, size_t size, unsigned width, unsigned height, unsigned char* plain)
{
    const unsigned char* end = data + size;
    for (unsigned row = 0; row < height; ++row) {
        const int error = unpack(&data, end, plain + (size_t)row * width * 4, width, 4, 4);
        if (error)
            return error;
    }
    return 0;
}

int iffDecodeTile(unsigned codec, const unsigned char* data, size_t size, unsigned width, unsigned height,
                  unsigned channels, unsigned bytes, unsigned char* plain)
{
    const size_t pixels = (size_t)width * height;
    const size_t plainSize = pixels * channels * bytes;
    /* The order of these two steps matters, as a tile may fall twice: QR4 with 2-byte values
       becomes QRL here and RLE just below, while QR4 with three 1-byte channels stops at QRL. */
    if (codec == CODEC_QR4 && !(bytes == 1 && channels == 4))
        codec = CODEC_QRL;
    if (codec == CODEC_QRL && !(bytes == 1 && channels >= 3))
        codec = CODEC_RLE;
    if (codec <= CODEC_QR4) {
        /* A tile that did not shrink is stored as it is. */
        if (codec == CODEC_NONE || size == plainSize) {
            if (size != plainSize)
                return 23;
            memcpy(plain, data, size);
            return 0;
        }
        if (codec == CODEC_RLE)
            return decodeRle(data, size, pixels, channels, bytes, plain);
        if (codec == CODEC_QRL)
            return decodeQrl(data, size, width, height, channels, plain);
        return decodeQr4(data, size, width, height, plain);
    }
    /* Stays null for an index above 63 or one without a decoder, which ends in 108. */
    IffDecoder decoder = NULL;
    if (codec <= LAST_USER)
        iffGetCodec((int)codec, NULL, NULL, &decoder);
    if (!decoder)
        return 108;
    /* The table lock is no longer held here. */
    return decoder(data, size, width, height, channels, bytes, plain);
}
