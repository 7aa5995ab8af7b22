#include "fileformats/iff/iff_chunk_library.h"

/* Per thread, so that reads on different threads never mix their errors. */
static _Thread_local int t_error;

int iffGetError(void) { return t_error; }

void iffSetError(int error) { t_error = error; }
