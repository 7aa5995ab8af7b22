#pragma once

// What the processor we run on offers beyond the baseline the code was built
// for. Row loops with vector forms ask once and keep the answer in a table.

inline bool ProcessorHasSse2()
{
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

// AVX: four doubles to a register; AVX2: eight 32-bit integers. The
// compiler is never told to use them for a whole file (no fused
// multiply-add creeps in); the loops that do name them on their own
// functions.
inline bool ProcessorHasAvx()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

inline bool ProcessorHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Code between these two is compiled for AVX, whichever compiler reads it;
// it runs only where ProcessorHasAvx said yes.
#if defined(__clang__)
#define QM_AVX_CODE_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx\"))), apply_to = function)")
#define QM_AVX_CODE_END _Pragma("clang attribute pop")
#else
#define QM_AVX_CODE_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx\")")
#define QM_AVX_CODE_END _Pragma("GCC pop_options")
#endif
