#pragma once
// The roads of the byte hash over a run of whole 15-byte blocks: each gives
// the xor of the blocks' values, and hashBytes takes the one chosen for the
// processor, once. The scalar road is the one every processor can run.
#include <cstdint>

namespace kyString {

std::uint32_t byteBlocksScalar(const unsigned char* b, int blocks);

// Blocks a step of the vector roads.
constexpr int ByteBlocksStep = 16;

// ByteBlocksStep blocks a step through byte-table lookups in AVX-512 registers, the
// rest by the scalar road. Only for a processor where
// processorHasAvx512Vbmi() holds.
std::uint32_t byteBlocksAvx512(const unsigned char* b, int blocks);
bool processorHasAvx512Vbmi();

// ByteBlocksStep blocks a step through 16-bit table lookups in AVX-512
// registers, for a processor with AVX-512 but without its byte permutes; the
// rest by the scalar road. Only where processorHasAvx512Bw() holds.
std::uint32_t byteBlocksAvx512Bw(const unsigned char* b, int blocks);
bool processorHasAvx512Bw();

}  // namespace kyString
