#ifndef QM_FILEFORMATS_IFF_WALK_H
#define QM_FILEFORMATS_IFF_WALK_H
/* Walking the chunks of one group: sizes, padding, markers and the rules
 * about which group may stand where. */
#include "fileformats/iff/iff_source.h"

enum { IFF_PLAIN = 0, IFF_FORM, IFF_CAT, IFF_LIST, IFF_PROP };

typedef struct {
    uint64_t next;  /* where the next chunk header starts */
    uint64_t end;   /* end of the group's data */
    unsigned align; /* padding that applies to the group's chunks */
    int family;     /* IFF_FORM ..., or IFF_PLAIN for the top level */
    int topLevel;
    int done;
    int measuring; /* size unknown: "GEND" ends it, wherever it stands */
    unsigned depth;
} IffGroup;

typedef struct {
    char tag[4];
    char type[4];  /* a group's type id */
    uint64_t data; /* first data byte (after a group's type id for groups) */
    uint64_t size; /* data bytes (without a group's type id) */
    int family;
    unsigned align; /* the group's own alignment family */
} IffChunk;

#define IFF_MAX_DEPTH 64

void iffTopLevel(const IffSource* source, IffGroup* group);
void iffEnterGroup(const IffGroup* parent, const IffChunk* chunk, IffGroup* group);
/* 0 with the next chunk, -1 at the group's end, else the error value. */
int iffNextChunk(const IffSource* source, IffGroup* group, IffChunk* chunk);
uint32_t iffBigEndian32(const unsigned char* bytes);
uint16_t iffBigEndian16(const unsigned char* bytes);

#endif
