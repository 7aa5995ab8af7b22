// The refusing allocator lives beside the kernel fixture, for every module.
#pragma once

#include "geometry/tests/refusing_alloc.h"
