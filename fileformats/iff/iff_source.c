/*
 * Serves bytes at given offsets from either of two backings, chosen when the source is opened. A
 * regular file stays open and is read with pread; a pipe or character device is drained into a
 * growing buffer, after which its descriptor is closed. Reads may follow once opening returns 0,
 * and the close releases whichever backing is held.
 */
#define _GNU_SOURCE
#include "fileformats/iff/iff_source.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Doubles the buffer from 64 KiB until end of input. On failure the partial buffer stays in
   source->memory, where iffSourceOpen's error path frees it. */
static int readStream(IffSource* source)
{
    size_t capacity = 0;
    unsigned retries = 0;
    for (;;) {
        if (source->size == capacity) {
            if (capacity >= IFF_STREAM_CAP)
                return 33;
            const size_t grown = capacity ? capacity * 2 : 65536;
            unsigned char* bigger = realloc(source->memory, grown);
            if (!bigger)
                return 33;
            source->memory = bigger;
            capacity = grown;
        }
        const ssize_t n = read(source->fd, source->memory + source->size, capacity - source->size);
        if (n > 0) {
            source->size += (uint64_t)n;
            retries = 0;
        } else if (n == 0) {
            return 0;
        } else if (errno == EINTR) {
            /* An interrupted read is repeated without using up a retry. */
            continue;
        } else if (errno == EAGAIN && retries++ < IFF_STREAM_RETRIES) {
            /* One millisecond per try, so a silent non-blocking stream is given up after about a
               second; arriving data restarts the count. */
            const struct timespec pause = {0, 1000000};
            nanosleep(&pause, NULL);
        } else {
            return 40;
        }
    }
}

int iffSourceOpen(IffSource* source, const char* path)
{
    memset(source, 0, sizeof *source);
    source->fd = open(path, O_RDONLY | O_CLOEXEC);
    if (source->fd < 0)
        return 40;
    struct stat status;
    int error = 0;
    if (fstat(source->fd, &status) != 0) {
        error = 40;
    } else if (S_ISREG(status.st_mode)) {
        source->size = (uint64_t)status.st_size;
    } else if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
        source->stream = 1;
        error = readStream(source);
        close(source->fd);
        source->fd = -1;
    } else {
        error = 11;
    }
    if (!error && source->size == 0)
        error = 40;
    if (error)
        iffSourceClose(source);
    return error;
}

int iffSourceRead(const IffSource* source, uint64_t offset, void* buffer, size_t n)
{
    if (offset >= source->size)
        return n ? 8 : 0;
    const int shortRead = source->stream ? 7 : 9;
    /* Subtracting avoids the overflow that offset + n could hit. */
    if (n > source->size - offset)
        return shortRead;
    if (source->memory) {
        memcpy(buffer, source->memory + offset, n);
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t got = pread(source->fd, (unsigned char*)buffer + done, n - done, (off_t)(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        /* Zero bytes here means the file has shrunk since its size was taken. */
        if (got <= 0)
            return got == 0 ? shortRead : 40;
        done += (size_t)got;
    }
    return 0;
}

void iffSourceClose(IffSource* source)
{
    if (source->fd >= 0)
        close(source->fd);
    free(source->memory);
    /* The reset makes a second close harmless. */
    source->fd = -1;
    source->memory = NULL;
}
