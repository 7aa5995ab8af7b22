#pragma once
// The library is built with hidden symbols; only the entry points are seen.
#define QM_MSI_EXPORT extern "C" __attribute__((visibility("default")))
