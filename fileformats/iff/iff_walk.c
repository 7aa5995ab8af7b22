/*
 * Steps through the chunks of one group, turning each header into a tag, a data range and the
 * position of the following header. A caller starts with iffTopLevel, calls iffNextChunk until it
 * returns nonzero, and uses iffEnterGroup to walk a returned group in the same way. Groups of
 * unknown size are measured by walking them to their "GEND" first, so a returned chunk has a real
 * size.
 */
#include "fileformats/iff/iff_walk.h"

#include <string.h>

#define UNKNOWN_GROUP 0x80000001u
#define UNKNOWN_CHUNK 0x80000002u
#define END_MARKER 0x80000000u
#define FIRST_BAD_SIZE 0x80000004u

uint32_t iffBigEndian32(const unsigned char* b)
{
    /* The casts come before the shifts because a promoted byte of 128 or more shifted by 24 would
       overflow int. */
    return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}

uint16_t iffBigEndian16(const unsigned char* b) { return (uint16_t)(b[0] << 8 | b[1]); }

/* The group family of a tag and its alignment; 34 for a digit variant the
 * table does not list. */
static int classify(const char* tag, int* family, unsigned* align)
{
    static const struct {
        const char* stem;
        char two;
        int family;
    } groups[] = {{"FOR", 'M', IFF_FORM}, {"CAT", ' ', IFF_CAT}, {"LIS", 'T', IFF_LIST}, {"PRO", 'P', IFF_PROP}};
    *family = IFF_PLAIN;
    *align = 2;
    for (size_t i = 0; i < sizeof groups / sizeof groups[0]; ++i) {
        if (memcmp(tag, groups[i].stem, 3) != 0)
            continue;
        const char last = tag[3];
        /* "FORM" aligns to 2, "FOR4" to 4 and "FOR8" to 8, while "FOR5" gives 34. A tag such as
           "FORX" matches the stem but stays a plain chunk. */
        if (last == groups[i].two || last == '4' || last == '8') {
            *family = groups[i].family;
            *align = last == '4' ? 4 : last == '8' ? 8 : 2;
        } else if (last >= '0' && last <= '9') {
            return 34;
        }
        return 0;
    }
    return 0;
}

void iffTopLevel(const IffSource* source, IffGroup* group)
{
    memset(group, 0, sizeof *group);
    group->end = source->size;
    group->align = 2;
    group->topLevel = 1;
}

void iffEnterGroup(const IffGroup* parent, const IffChunk* chunk, IffGroup* group)
{
    memset(group, 0, sizeof *group);
    group->next = chunk->data;
    group->end = chunk->data + chunk->size;
    /* Alignment can only grow on the way down: a "FORM" inside a "FOR8" still pads to 8. */
    group->align = chunk->align > parent->align ? chunk->align : parent->align;
    group->family = chunk->family;
    group->depth = parent->depth + 1;
}

/* Needs a power of two; padded(5, 4) is (5 + 3) & ~3 = 8. */
static uint64_t padded(uint64_t size, unsigned align) { return (size + align - 1) & ~(uint64_t)(align - 1); }

/* The end of a chunk whose data runs until the end marker. */
static int findEndMarker(const IffSource* source, const IffGroup* group, uint64_t from, uint64_t* found)
{
    unsigned char word[8];
    /* The marker is found only at multiples of 4 from the start of the data. */
    for (uint64_t at = from; at + 8 <= group->end; at += 4) {
        if (iffSourceRead(source, at, word, 8) != 0)
            break;
        if (memcmp(word, "EOVC", 4) == 0 && iffBigEndian32(word + 4) == END_MARKER) {
            *found = at;
            return 0;
        }
    }
    return 15;
}

/* The size of a group written with an unknown size: up to and with its "GEND". */
static int measureGroup(const IffSource* source, const IffGroup* parent, IffChunk* chunk)
{
    /* Bounds the recursion between this function and iffNextChunk, which nested groups of unknown
       size drive. */
    if (parent->depth + 1 >= IFF_MAX_DEPTH)
        return 16;
    IffGroup inner;
    iffEnterGroup(parent, chunk, &inner);
    /* chunk->size still holds the raw size field here, so the end just computed from it is
       replaced by the parent's. */
    inner.end = parent->end;
    inner.measuring = 1;
    IffChunk child;
    int result;
    while ((result = iffNextChunk(source, &inner, &child)) == 0) {
    }
    if (result > 0)
        return result;
    /* inner.next lies just past "GEND", so the size includes those 8 bytes and a later walk finds
       "GEND" exactly at the group's end. */
    chunk->size = inner.next - chunk->data;
    return 0;
}

int iffNextChunk(const IffSource* source, IffGroup* group, IffChunk* chunk)
{
    if (group->done)
        return -1;
    const uint64_t pos = group->next;
    if (pos >= group->end) {
        group->done = 1;
        /* While measuring, running out of data means "GEND" never came, which is an error and not
           a normal end. */
        return group->measuring ? 8 : -1;
    }
    if (group->end - pos < 8)
        return group->topLevel ? 8 : 5;
    unsigned char header[12];
    int error = iffSourceRead(source, pos, header, 8);
    if (error)
        return error;
    memcpy(chunk->tag, header, 4);
    memset(chunk->type, 0, 4);
    uint32_t size = iffBigEndian32(header + 4);
    chunk->data = pos + 8;
    chunk->size = size;
    if ((error = classify(chunk->tag, &chunk->family, &chunk->align)) != 0)
        return error;
    if (memcmp(chunk->tag, "PATH", 4) == 0)
        return 10;
    if (memcmp(chunk->tag, "GEND", 4) == 0) {
        if (group->topLevel)
            return 12;
        /* In a group of known size "GEND" must close it exactly. */
        if (!group->measuring && pos + 8 != group->end)
            return 19;
        group->next = pos + 8;
        group->done = 1;
        return -1;
    }
    if (chunk->family == IFF_PROP) {
        if (group->topLevel)
            return 12;
        if (group->family != IFF_LIST)
            return 14;
    }
    const int isGroup = chunk->family != IFF_PLAIN;
    /* Zero means unknown for a group, whereas a plain chunk of size zero is simply empty. */
    const int unknownGroup = isGroup && (size == 0 || size == UNKNOWN_GROUP);
    if (size >= FIRST_BAD_SIZE)
        return group->topLevel ? 12 : 16;
    if (size >= END_MARKER || unknownGroup) {
        if (group->topLevel)
            return 12;
        /* Of the special sizes, a group may use UNKNOWN_GROUP and a plain chunk UNKNOWN_CHUNK; the
           rest are refused. */
        if (!(unknownGroup || (!isGroup && size == UNKNOWN_CHUNK)))
            return 16;
    }
    uint64_t next;
    if (unknownGroup) {
        if ((error = iffSourceRead(source, chunk->data, chunk->type, 4)) != 0)
            return error;
        chunk->data += 4;
        if ((error = measureGroup(source, group, chunk)) != 0)
            return error;
        next = chunk->data + chunk->size;
    } else if (!isGroup && size == UNKNOWN_CHUNK) {
        uint64_t marker;
        if ((error = findEndMarker(source, group, chunk->data, &marker)) != 0)
            return error;
        chunk->size = marker - chunk->data;
        next = marker + 8;
    } else {
        /* Widened to 64 bits so that adding the header cannot wrap. */
        if ((uint64_t)size + 8 > group->end - pos)
            return 16;
        if (isGroup) {
            if (size < 4)
                return 16;
            if ((error = iffSourceRead(source, chunk->data, chunk->type, 4)) != 0)
                return error;
            chunk->data += 4;
            chunk->size -= 4;
        }
        const unsigned align = chunk->align > group->align ? chunk->align : group->align;
        /* Uses the size from the header, which for a group still counts the type id. A plain chunk
           of 5 bytes at 100 in a group aligned to 4 is followed by one at 100 + 8 + 8 = 116. */
        next = pos + 8 + padded(size, isGroup ? align : group->align);
    }
    /* A last chunk may lack its padding; clamping lets the next call see a normal end. */
    group->next = next < group->end ? next : group->end;
    return 0;
}
