#pragma once

// The inner sum of the cubic filters: each of `count` four-channel words
// weighed by its tap's weight and added, channel by channel and in tap
// order, onto row[0..3]. The SSE2 form adds in the same order with the same
// double operations, so both give the same bits.

#include <cstdint>

namespace paintcore {

void AddWeightedWordsPlain(const double* weights, const uint32_t* words, int count, double row[4]);
void AddWeightedWordsSse2(const double* weights, const uint32_t* words, int count, double row[4]);

// The form this build runs.
inline void AddWeightedWords(const double* weights, const uint32_t* words, int count, double row[4])
{
#ifdef __SSE2__
    AddWeightedWordsSse2(weights, words, count, row);
#else
    AddWeightedWordsPlain(weights, words, count, row);
#endif
}

}  // namespace paintcore
