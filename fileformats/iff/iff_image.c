/*
 * Opens an image, reads its header on first need and delivers its pixels row by row. Opening only
 * locates the image group; the first query walks on to the header, and the first row read lists
 * the tiles and fixes the pixel layout, so the state moves forward only. Rows come from a band,
 * the decoded run of rows around the wanted one that no tile edge cuts, which is refilled when a
 * row or a kind of data is missing from it. The walk position in the group is shared by these
 * steps, which must therefore run in file order.
 */
#include "fileformats/iff/iff_chunk_library.h"

#include "fileformats/iff/iff_codecs.h"
#include "fileformats/iff/iff_walk.h"

#include <stdlib.h>
#include <string.h>

/* Also keeps the 32-bit row arithmetic small: 32768 pixels of 4 channels and 2 bytes make 262144
   bytes. */
#define IFF_MAX_SIDE 32768u
/* Caps on what one tile or one band of rows may allocate. */
#define IFF_MAX_TILE_BYTES ((uint64_t)1 << 28)
#define IFF_MAX_BAND_BYTES ((uint64_t)1 << 28)
#define IFF_MAX_FIELDS_BYTES ((uint64_t)1 << 24)
/* The bits iffSetImageFlags lets through; all three public context flags lie in this upper half. */
#define IFF_CALLER_FLAGS 0xFFFF0000u

/* Owns its data, which iffCloseImage frees. */
typedef struct {
    uint32_t id;
    uint32_t size;
    unsigned char* data;
} Field;

/* The box corners are inclusive, so a tile is x2 - x1 + 1 wide. data is the position in the source
   just after the eight box bytes, and size leaves those bytes out. */
typedef struct {
    unsigned x1, y1, x2, y2;
    uint64_t data;
    uint64_t size;
    int depth;
} Tile;

/* The order counts: the setters compare with >= STATE_ROWS to refuse changes that come too late. */
enum { STATE_OPENED, STATE_HEADER, STATE_ROWS, STATE_DONE };

/* Holds full-width rows bandLow to bandHigh. pixels is null when this kind was not asked for at
   the last fill or the file has none. */
typedef struct {
    unsigned char* pixels;
    unsigned char* covered; /* one byte per column */
    int present;            /* the file has tiles of this kind */
} Band;

struct IffImage {
    IffSource source;
    IffGroup group; /* the image group's chunks */
    int state;
    uint32_t version, width, height, flags, compression, originX, originY;
    uint16_t ratioNumerator, ratioDenominator, tileCount;
    unsigned fileBytes; /* bytes per channel in the file */
    uint32_t contextFlags;
    int widen; /* 8-bit data delivered as 16-bit values */
    Field* fields;
    size_t fieldCount;
    Tile* tiles;
    size_t tileTotal;
    /* Row delivery. */
    unsigned delivered;
    unsigned channels; /* channels of the mask */
    /* The channel numbers in the order the tiles store them, of which the first `channels` entries
       count; 0 is alpha and 1 to 3 are colour. */
    unsigned mask[4];
    unsigned outChannels;
    unsigned decodeBytes; /* bytes per value held in the band */
    unsigned bandLow, bandHigh;
    int bandValid;
    Band colour, depth;
};

/* Also used with 0, which clears the thread's error after a success. */
static int fail(int error)
{
    iffSetError(error);
    return error;
}

/* Searches depth first and returns 0 when found, -1 when this group ended without an image, or an
   error. On success image->group stands at the start of the image group, ready for readHeader. */
static int findImage(IffImage* image, IffGroup* group)
{
    IffChunk chunk;
    int result;
    while ((result = iffNextChunk(&image->source, group, &chunk)) == 0) {
        if (chunk.family == IFF_FORM && memcmp(chunk.type, "CIMG", 4) == 0) {
            if (chunk.align == 2)
                return 22;
            iffEnterGroup(group, &chunk, &image->group);
            return 0;
        }
        if (chunk.family != IFF_PLAIN) {
            /* Bounds the recursion, since the nesting comes from the file. */
            if (group->depth + 1 >= IFF_MAX_DEPTH)
                return 16;
            IffGroup inner;
            iffEnterGroup(group, &chunk, &inner);
            /* Only -1 lets the search go on with the next chunk here; a find or an error ends it
               at every level. */
            result = findImage(image, &inner);
            if (result != -1)
                return result;
        }
    }
    return result;
}

IffImage* iffOpenImage(const char* path)
{
    if (!path) {
        fail(24);
        return NULL;
    }
    /* Zeroing matters: it gives STATE_OPENED, no context flags and null pointers that
       iffCloseImage can free at any stage. */
    IffImage* image = calloc(1, sizeof *image);
    if (!image) {
        fail(33);
        return NULL;
    }
    int error = iffSourceOpen(&image->source, path);
    if (error) {
        free(image);
        fail(error);
        return NULL;
    }
    IffGroup top;
    iffTopLevel(&image->source, &top);
    error = findImage(image, &top);
    if (error) {
        iffSourceClose(&image->source);
        free(image);
        /* -1 means the walk reached the end and met no image; every other failure is reported as
           101. */
        fail(error == -1 ? 100 : 101);
        return NULL;
    }
    /* Holds unless readHeader meets a version chunk before the header. */
    image->version = 0x00010000;
    iffSetError(0);
    return image;
}

IffImage* iffOpenImageW(const char16_t* path)
{
    if (!path) {
        fail(24);
        return NULL;
    }
    size_t units = 0;
    while (path[units])
        ++units;
    /* Three bytes per unit always suffice: a single unit needs at most three, and a surrogate pair
       takes four for its two units. */
    char* narrow = malloc(units * 3 + 1);
    if (!narrow) {
        fail(33);
        return NULL;
    }
    size_t out = 0;
    for (size_t i = 0; i < units; ++i) {
        /* A valid pair is joined and uses up both units: D83D DE00 becomes 0x1F600, written as F0
           9F 98 80. A lone surrogate becomes U+FFFD, so the result stays valid UTF-8. */
        uint32_t c = path[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && path[i + 1] >= 0xDC00 && path[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (path[++i] - 0xDC00u);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            narrow[out++] = (char)c;
        } else if (c < 0x800) {
            narrow[out++] = (char)(0xC0 | c >> 6);
            narrow[out++] = (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            narrow[out++] = (char)(0xE0 | c >> 12);
            narrow[out++] = (char)(0x80 | ((c >> 6) & 0x3F));
            narrow[out++] = (char)(0x80 | (c & 0x3F));
        } else {
            narrow[out++] = (char)(0xF0 | c >> 18);
            narrow[out++] = (char)(0x80 | ((c >> 12) & 0x3F));
            narrow[out++] = (char)(0x80 | ((c >> 6) & 0x3F));
            narrow[out++] = (char)(0x80 | (c & 0x3F));
        }
    }
    narrow[out] = '\0';
    IffImage* image = iffOpenImage(narrow);
    free(narrow);
    return image;
}

/* Reverses each element in place, so 12 34 56 78 with width 4 becomes 78 56 34 12. Bytes left over
   after the last whole element stay as they are. */
static void swapElements(unsigned char* data, size_t size, unsigned width)
{
    for (size_t at = 0; at + width <= size; at += width)
        for (unsigned k = 0; k < width / 2; ++k) {
            const unsigned char t = data[at + k];
            data[at + k] = data[at + width - 1 - k];
            data[at + width - 1 - k] = t;
        }
}

/* Splits the chunk into records of a 4-byte id, a 4-byte size and the data, padded to a multiple
   of four. Each record gets its own copy, so the chunk buffer can go at the end. */
static int readFields(IffImage* image, const IffChunk* chunk)
{
    if (chunk->size > IFF_MAX_FIELDS_BYTES)
        return 33;
    /* Never asks for zero bytes, for which malloc may return null and look like a failure. */
    unsigned char* bytes = malloc(chunk->size ? chunk->size : 1);
    if (!bytes)
        return 33;
    int error = iffSourceRead(&image->source, chunk->data, bytes, chunk->size);
    size_t at = 0;
    while (!error && at + 8 <= chunk->size) {
        const uint32_t id = iffBigEndian32(bytes + at);
        const uint32_t size = iffBigEndian32(bytes + at + 4);
        /* A zero id or size, or a record longer than what is left, ends the list without an error;
           the fields before it are kept. */
        if (id == 0 || size == 0 || size > chunk->size - at - 8)
            break;
        Field* grown = realloc(image->fields, (image->fieldCount + 1) * sizeof *grown);
        unsigned char* data = malloc(size);
        if (!grown || !data) {
            /* realloc may have moved the array even though the other allocation failed, so the new
               address must be kept or the old one would be freed later. */
            if (grown)
                image->fields = grown;
            free(data);
            error = 33;
            break;
        }
        image->fields = grown;
        memcpy(data, bytes + at + 8, size);
        /* The low four bits of the id's top byte give the element width: id 0x04000000 has
           elements of 4 bytes, which are reversed. Other widths than 2, 4 and 8 leave the data in
           file order. */
        const unsigned width = bytes[at] & 0x0F;
        if (width == 2 || width == 4 || width == 8)
            swapElements(data, size, width);
        image->fields[image->fieldCount++] = (Field){id, size, data};
        /* Steps over the padding too: a size of 5 advances by 8 + 8 = 16. */
        at += 8 + (((uint64_t)size + 3) & ~(uint64_t)3);
    }
    free(bytes);
    return error;
}

static int readHeader(IffImage* image)
{
    /* The header is read once; later calls return at once and leave the walk position alone. */
    if (image->state != STATE_OPENED)
        return 0;
    IffChunk chunk;
    int result;
    while ((result = iffNextChunk(&image->source, &image->group, &chunk)) == 0) {
        if (chunk.family != IFF_PLAIN)
            continue;
        unsigned char word[32];
        /* A version chunk that is short or cannot be read is passed over, and the default version
           stays. */
        if (memcmp(chunk.tag, "FVER", 4) == 0 && chunk.size >= 4 &&
            iffSourceRead(&image->source, chunk.data, word, 4) == 0)
            image->version = iffBigEndian32(word);
        if (memcmp(chunk.tag, "TBHD", 4) == 0)
            break;
    }
    if (result != 0)
        return result == -1 ? 104 : result;
    unsigned char header[32];
    if (chunk.size < sizeof header || iffSourceRead(&image->source, chunk.data, header, sizeof header) != 0)
        return 105;
    image->width = iffBigEndian32(header);
    image->height = iffBigEndian32(header + 4);
    image->ratioNumerator = iffBigEndian16(header + 8);
    image->ratioDenominator = iffBigEndian16(header + 10);
    image->flags = iffBigEndian32(header + 12);
    /* The file stores the count less one, so 0 means one byte and 1 means two. */
    image->fileBytes = iffBigEndian16(header + 16) + 1u;
    image->tileCount = iffBigEndian16(header + 18);
    image->compression = iffBigEndian32(header + 20);
    image->originX = iffBigEndian32(header + 24);
    image->originY = iffBigEndian32(header + 28);
    /* Zero sides are refused here, so later code may compute height - 1 without wrapping. */
    if (image->width < 1 || image->width > IFF_MAX_SIDE || image->height < 1 || image->height > IFF_MAX_SIDE ||
        image->fileBytes > 2)
        return 105;
    /* "FLDS" counts only directly after the header. */
    const IffGroup beforeNext = image->group;
    result = iffNextChunk(&image->source, &image->group, &chunk);
    if (result == 0 && chunk.family == IFF_PLAIN && memcmp(chunk.tag, "FLDS", 4) == 0) {
        if ((result = readFields(image, &chunk)) != 0)
            return result;
    } else {
        /* Puts the walk back before the chunk just looked at, because it may be the tile group
           that listTiles has to find. A walk error met in this look ahead is not reported here
           either. */
        image->group = beforeNext;
    }
    /* Set last, so the header counts as read only when everything above succeeded. */
    image->state = STATE_HEADER;
    return 0;
}

/* The common entry of the queries: refuses a null image with 24, reads the header if needed and
   sets the thread's error, to 0 on success. */
static int withHeader(IffImage* image)
{
    if (!image)
        return fail(24);
    const int error = readHeader(image);
    return fail(error);
}

int iffGetImageSize(IffImage* image, uint32_t* width, uint32_t* height)
{
    const int error = withHeader(image);
    if (!error) {
        /* Either result pointer may be null, and neither target is written on an error. */
        if (width)
            *width = image->width;
        if (height)
            *height = image->height;
    }
    return error;
}

int iffSetImageFlags(IffImage* image, uint32_t flags, int on)
{
    if (!image)
        return fail(24);
    flags &= IFF_CALLER_FLAGS;
    /* These two flags set the size of a band pixel, which chooseLayout fixes at the first row. The
       row order is worked out anew for each row and is not locked. */
    if (image->state >= STATE_ROWS && (flags & (IFF_FLAG_FILE_CHANNELS | IFF_FLAG_16BIT_OUTPUT)))
        return fail(103);
    image->contextFlags = on ? image->contextFlags | flags : image->contextFlags & ~flags;
    return fail(0);
}

int iffSetImageBytes(IffImage* image, int bytes)
{
    const int error = withHeader(image);
    if (error || bytes == 1)
        return error;
    if (bytes != 2)
        return fail(106);
    if (image->state >= STATE_ROWS)
        return fail(103);
    /* Two-byte files keep their full values in the band, while one-byte files stay one byte there
       and are widened only as copyRow hands them out. */
    if (image->fileBytes == 2)
        image->contextFlags |= IFF_FLAG_16BIT_OUTPUT;
    else
        image->widen = 1;
    return fail(0);
}

int iffGetChannelFlags(IffImage* image, uint32_t* flags)
{
    const int error = withHeader(image);
    if (!error && flags)
        *flags = image->flags & 0x1F;
    return error;
}

int iffGetRatio(IffImage* image, uint16_t* numerator, uint16_t* denominator)
{
    const int error = withHeader(image);
    if (!error) {
        if (numerator)
            *numerator = image->ratioNumerator;
        if (denominator)
            *denominator = image->ratioDenominator;
    }
    return error;
}

int iffGetBytesPerChannel(IffImage* image, int* bytes)
{
    const int error = withHeader(image);
    if (!error && bytes)
        *bytes = (image->contextFlags & IFF_FLAG_16BIT_OUTPUT) || image->widen ? 2 : (int)image->fileBytes;
    return error;
}

int iffGetCompression(IffImage* image, uint32_t* compression)
{
    const int error = withHeader(image);
    if (!error && compression)
        *compression = image->compression;
    return error;
}

int iffGetTileCount(IffImage* image, uint32_t* tiles)
{
    const int error = withHeader(image);
    if (!error && tiles)
        *tiles = image->tileCount;
    return error;
}

int iffGetOrigin(IffImage* image, uint32_t* x, uint32_t* y)
{
    const int error = withHeader(image);
    if (!error) {
        if (x)
            *x = image->originX;
        if (y)
            *y = image->originY;
    }
    return error;
}

int iffGetVersion(IffImage* image, uint32_t* version)
{
    const int error = withHeader(image);
    if (!error && version)
        *version = image->version;
    return error;
}

int iffGetField(IffImage* image, uint32_t id, const void** data, uint32_t* size)
{
    int error = withHeader(image);
    if (error)
        return error;
    /* With duplicate ids the first one in the file is found. The thread's error is already 0 from
       withHeader. */
    for (size_t i = 0; i < image->fieldCount; ++i)
        if (image->fields[i].id == id) {
            if (data)
                *data = image->fields[i].data;
            if (size)
                *size = image->fields[i].size;
            return 0;
        }
    return fail(104);
}

/* Finds the tile group and lists its tiles, with boxes inside the image. */
static int listTiles(IffImage* image)
{
    IffChunk chunk;
    int result;
    /* Passes over plain chunks and stops at the first group, which must be the tile group. */
    while ((result = iffNextChunk(&image->source, &image->group, &chunk)) == 0 && chunk.family == IFF_PLAIN) {
    }
    if (result != 0)
        return result == -1 ? 109 : result;
    if (chunk.family != IFF_FORM || memcmp(chunk.type, "TBMP", 4) != 0)
        return 109;
    IffGroup tiles;
    iffEnterGroup(&image->group, &chunk, &tiles);
    size_t capacity = 0;
    while ((result = iffNextChunk(&image->source, &tiles, &chunk)) == 0) {
        const int depth = memcmp(chunk.tag, "ZBUF", 4) == 0;
        if (chunk.family != IFF_PLAIN || (!depth && memcmp(chunk.tag, "RGBA", 4) != 0))
            continue;
        unsigned char box[8];
        if (chunk.size < 8 || iffSourceRead(&image->source, chunk.data, box, 8) != 0)
            return 23;
        const Tile tile = {iffBigEndian16(box),
                           iffBigEndian16(box + 2),
                           iffBigEndian16(box + 4),
                           iffBigEndian16(box + 6),
                           chunk.data + 8,
                           chunk.size - 8,
                           depth};
        /* The corners are inclusive, so in an image 64 wide x2 may be at most 63. placeTile relies
           on this check to stay inside the band and the covered array. */
        if (tile.x1 > tile.x2 || tile.y1 > tile.y2 || tile.x2 >= image->width || tile.y2 >= image->height)
            return 23;
        if (image->tileTotal == capacity) {
            capacity = capacity ? capacity * 2 : 16;
            Tile* grown = realloc(image->tiles, capacity * sizeof *grown);
            if (!grown)
                return 33;
            image->tiles = grown;
        }
        image->tiles[image->tileTotal++] = tile;
        (depth ? &image->depth : &image->colour)->present = 1;
    }
    /* Reaching the end of the group is the normal finish, even with no tiles; every row then comes
       out as zeros. */
    return result == -1 ? 0 : result;
}

static unsigned bit(uint32_t flags, uint32_t which) { return (flags & which) != 0; }

/* Which channels the tiles hold, and the pixels the rows deliver. */
static int chooseLayout(IffImage* image)
{
    /* Fills the mask from the header flags: 0x03 gives channels 0, 1, 2, 3; 0x01 gives 1, 2, 3; no
       flags give channel 2 alone; and 0x12 gives channel 0 alone. */
    const uint32_t f = image->flags;
    image->channels = 0;
    if (bit(f, IFF_ALPHA))
        image->mask[image->channels++] = 0;
    if (bit(f, IFF_COLOUR)) {
        for (unsigned c = 1; c <= 3; ++c)
            image->mask[image->channels++] = c;
    } else if (!bit(f, IFF_NO_COLOUR)) {
        image->mask[image->channels++] = 2;
    }
    image->outChannels = (image->contextFlags & IFF_FLAG_FILE_CHANNELS) ? image->channels : 4;
    /* Two bytes are held only when the file has them and the caller asked for them; otherwise the
       band takes one byte per value. */
    image->decodeBytes = image->fileBytes == 2 && (image->contextFlags & IFF_FLAG_16BIT_OUTPUT) ? 2 : 1;
    const uint64_t rowBytes = (uint64_t)image->width * 4 * 2;
    image->colour.covered = calloc(image->width, 1);
    image->depth.covered = calloc(image->width, 1);
    if (!image->colour.covered || !image->depth.covered || rowBytes == 0)
        return 33;
    return 0;
}

/* One value of a plain pixel as the band holds it. */
static unsigned plainValue(const IffImage* image, const unsigned char* value)
{
    /* Values are big-endian, so a 2-byte value cut to one byte keeps its high byte: 12 34 yields
       0x1234 or 0x12. */
    if (image->fileBytes == 1)
        return value[0];
    return image->decodeBytes == 2 ? (unsigned)(value[0] << 8 | value[1]) : value[0];
}

static void storeValue(unsigned char* at, unsigned bytes, unsigned value)
{
    /* Written in the host's byte order; memcpy is used because the caller's row need not be
       aligned for 16-bit access. */
    if (bytes == 2) {
        const uint16_t word = (uint16_t)value;
        memcpy(at, &word, 2);
    } else {
        *at = (unsigned char)value;
    }
}

/* Decodes one tile and places its rows low .. high into the band. */
static int placeTile(IffImage* image, const Tile* tile, unsigned low, unsigned high, Band* band)
{
    /* Rows low to high must lie inside the tile, as fillBand guarantees. */
    const unsigned w = tile->x2 - tile->x1 + 1, h = tile->y2 - tile->y1 + 1;
    const unsigned channels = tile->depth ? 1 : image->channels;
    const unsigned bytes = tile->depth ? 4 : image->fileBytes;
    /* Computed in 64 bits, since a full-size tile of 4 channels and 2 bytes comes to 2^33, and
       checked before anything is allocated. */
    const uint64_t plainSize = (uint64_t)w * h * channels * bytes;
    if (plainSize > IFF_MAX_TILE_BYTES || tile->size > IFF_MAX_TILE_BYTES)
        return 33;
    unsigned char* data = malloc(tile->size ? tile->size : 1);
    unsigned char* plain = malloc(plainSize ? plainSize : 1);
    /* One error path serves both allocations and the read; free accepts whichever buffer is null. */
    int error = !data || !plain ? 33 : iffSourceRead(&image->source, tile->data, data, tile->size);
    if (!error)
        error = iffDecodeTile(tile->depth ? 1 : image->compression, data, tile->size, w, h, channels, bytes, plain);
    free(data);
    if (error) {
        free(plain);
        return error;
    }
    const unsigned outBytes = tile->depth ? 4 : image->outChannels * image->decodeBytes;
    const uint32_t f = image->flags;
    const unsigned full = image->decodeBytes == 2 ? 0xFFFF : 0xFF;
    for (unsigned y = low; y <= high; ++y) {
        /* The source row counts from the tile's top and the target row from the band's: with y1 =
           32 and low = 40, row 41 is tile row 9 and band row 1. */
        const unsigned char* source = plain + (size_t)(y - tile->y1) * w * channels * bytes;
        unsigned char* target = band->pixels + ((size_t)(y - low) * image->width + tile->x1) * outBytes;
        for (unsigned x = 0; x < w; ++x, source += channels * bytes, target += outBytes) {
            if (tile->depth) {
                const uint32_t value = iffBigEndian32(source);
                memcpy(target, &value, 4);
                continue;
            }
            /* For four output channels the slots are indexed by channel number, so absent channels
               stay 0; otherwise the file's channels are packed from slot 0 in their stored order. */
            unsigned slot[4] = {0, 0, 0, 0};
            for (unsigned c = 0; c < channels; ++c)
                slot[image->outChannels == 4 ? image->mask[c] : c] = plainValue(image, source + c * bytes);
            unsigned pixel[4] = {slot[0], slot[1], slot[2], slot[3]};
            if (channels == 4 || image->outChannels == 4) {
                /* Colour first, channel 0 last. */
                pixel[0] = slot[1], pixel[1] = slot[2], pixel[2] = slot[3], pixel[3] = slot[0];
            }
            /* Fills in what the file lacks: without colour the three values are 0, and a single
               channel 2 is repeated into all three. Missing alpha becomes opaque, or 0 when there
               is no colour either. */
            if (image->outChannels == 4) {
                if (bit(f, IFF_NO_COLOUR))
                    pixel[0] = pixel[1] = pixel[2] = 0;
                else if (!bit(f, IFF_COLOUR))
                    pixel[0] = pixel[2] = pixel[1];
                if (!bit(f, IFF_ALPHA))
                    pixel[3] = bit(f, IFF_NO_COLOUR) ? 0 : full;
            }
            for (unsigned c = 0; c < image->outChannels; ++c)
                storeValue(target + c * image->decodeBytes, image->decodeBytes, pixel[c]);
        }
    }
    /* One mark per column is enough, because the tile spans every row of the band. */
    memset(band->covered + tile->x1, 1, w);
    free(plain);
    return 0;
}

/* The rows around `row` that the same tiles cover, decoded. */
static int fillBand(IffImage* image, unsigned row, int wantColour, int wantDepth)
{
    /* Starts with the whole height and cuts it at each tile edge, above and below the row. With
       tiles on rows 0-31, 32-63 and 50-70, row 40 gives the band 32 to 49. Tiles of both kinds
       cut, so one range fits both bands. */
    unsigned low = 0, high = image->height - 1;
    for (size_t i = 0; i < image->tileTotal; ++i) {
        const Tile* t = &image->tiles[i];
        if (t->y1 <= row && t->y1 > low)
            low = t->y1;
        if (t->y2 < row && t->y2 + 1 > low)
            low = t->y2 + 1;
        if (t->y2 >= row && t->y2 < high)
            high = t->y2;
        if (t->y1 > row && t->y1 - 1 < high)
            high = t->y1 - 1;
    }
    const uint64_t rows = high - low + 1;
    Band* bands[2] = {&image->colour, &image->depth};
    const unsigned pixelBytes[2] = {image->outChannels * image->decodeBytes, 4};
    const int wanted[2] = {wantColour, wantDepth};
    for (int k = 0; k < 2; ++k) {
        /* Both kinds are dropped at every refill, even one not wanted now, so no pixels of an
           older range remain under the new one. */
        free(bands[k]->pixels);
        bands[k]->pixels = NULL;
        if (!wanted[k] || !bands[k]->present)
            continue;
        const uint64_t size = rows * image->width * pixelBytes[k];
        if (size > IFF_MAX_BAND_BYTES)
            return 33;
        bands[k]->pixels = calloc(size ? size : 1, 1);
        if (!bands[k]->pixels)
            return 33;
        memset(bands[k]->covered, 0, image->width);
        /* k is 0 for colour and 1 for depth, matching Tile.depth. Where tiles overlap, the later
           one in the file wins. */
        for (size_t i = 0; i < image->tileTotal; ++i) {
            const Tile* t = &image->tiles[i];
            if (t->depth == k && t->y1 <= row && row <= t->y2) {
                const int error = placeTile(image, t, low, high, bands[k]);
                if (error)
                    return error;
            }
        }
        /* A column without a tile is an error, not a blank area. */
        if (memchr(bands[k]->covered, 0, image->width))
            return 23;
    }
    image->bandLow = low;
    image->bandHigh = high;
    image->bandValid = 1;
    return 0;
}

static void copyRow(const IffImage* image, const Band* band, unsigned row, unsigned pixelBytes, int widen,
                    unsigned rowBytes, unsigned char* out)
{
    /* No pixels here means the file has no tiles of this kind, so the caller gets zeros. */
    if (!band->pixels) {
        memset(out, 0, rowBytes);
        return;
    }
    const unsigned char* in = band->pixels + (size_t)(row - image->bandLow) * image->width * pixelBytes;
    if (!widen) {
        memcpy(out, in, rowBytes);
        return;
    }
    /* Multiplying by 257 repeats the byte in both halves, so the full range is reached: 0x80
       becomes 0x8080 and 0xFF becomes 0xFFFF. */
    for (size_t i = 0; i < (size_t)image->width * pixelBytes; ++i)
        storeValue(out + i * 2, 2, in[i] * 257u);
}

int iffReadImageRow(IffImage* image, void* colourRow, void* depthRow)
{
    int error = withHeader(image);
    if (error)
        return error;
    if (image->state == STATE_DONE)
        return fail(107);
    if (image->state == STATE_HEADER) {
        if ((error = listTiles(image)) != 0 || (error = chooseLayout(image)) != 0)
            return fail(error);
        /* An unknown codec is reported before any tile is read. Depth tiles do not matter here, as
           placeTile decodes them with codec 1 whatever the header says. */
        if (image->colour.present && image->compression > 3) {
            IffDecoder decoder = NULL;
            iffGetCodec((int)image->compression, NULL, NULL, &decoder);
            if (!decoder)
                return fail(108);
        }
        image->state = STATE_ROWS;
    }
    /* With the last row first, an image of height 100 starts at row 99. */
    const unsigned row =
        (image->contextFlags & IFF_FLAG_LAST_ROW_FIRST) ? image->height - 1 - image->delivered : image->delivered;
    const int wantColour = colourRow != NULL, wantDepth = depthRow != NULL;
    /* A refill is also needed when the row is in range but the caller now wants a kind that the
       last fill left out. */
    const int stale = !image->bandValid || row < image->bandLow || row > image->bandHigh ||
                      (wantColour && image->colour.present && !image->colour.pixels) ||
                      (wantDepth && image->depth.present && !image->depth.pixels);
    if (stale && (error = fillBand(image, row, wantColour, wantDepth)) != 0) {
        /* The bands may be half filled at this point and must not serve a later call. */
        image->bandValid = 0;
        return fail(error);
    }
    const unsigned colourPixel = image->outChannels * image->decodeBytes;
    if (colourRow)
        copyRow(image, &image->colour, row, colourPixel, image->widen,
                image->width * colourPixel * (image->widen ? 2 : 1), colourRow);
    if (depthRow)
        copyRow(image, &image->depth, row, 4, 0, image->width * 4, depthRow);
    /* Counts only rows that were delivered, so after a failure the next call tries the same row
       again. The last row ends the reading, and further calls answer 107. */
    if (++image->delivered == image->height)
        image->state = STATE_DONE;
    return fail(0);
}

/* Works at any stage of reading, and a null image is accepted. Data handed out by iffGetField is
   released here, so callers must be done with it. */
int iffCloseImage(IffImage* image)
{
    if (!image)
        return 0;
    iffSourceClose(&image->source);
    for (size_t i = 0; i < image->fieldCount; ++i)
        free(image->fields[i].data);
    free(image->fields);
    free(image->tiles);
    free(image->colour.pixels);
    free(image->colour.covered);
    free(image->depth.pixels);
    free(image->depth.covered);
    free(image);
    return 0;
}
