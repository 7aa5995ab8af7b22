#pragma once

// The pixel copy between two buffer sides, built on the box copier.

#include "paintcore/memory/image/il_buffer_desc.h"

// Copies the overlap of the two sides, converting every element from the
// source's data type to the destination's and matching channels by number.
void ilCopyBuffer(ilBufferDesc& destination, const ilBufferDesc& source);
