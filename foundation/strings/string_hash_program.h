#pragma once
// The byte hash run step by step from its table-driven block program. It is
// the definition that hashBytes' unrolled blocks must agree with, and it
// hashes the partial last block of every input.
#include <cstdint>

namespace kyString {

std::uint32_t hashBytesByProgram(const void* data, int len);

}  // namespace kyString
