#pragma once
// Reads a whole regular file into memory, refusing files above a size cap.
#include <cstdint>
#include <string>

namespace Epos {

enum class FileReadResult { Read, Unreadable, TooLarge };

FileReadResult readBoundedFile(const std::string& path, uint64_t maxSize, std::string& bytes);

}  // namespace Epos
