#pragma once
// Reads a pen file of a named format ("WPI" or "WAC") into a document that
// the caller owns for as long as it keeps the result.
#include "penfiles/epos_region.h"

#include "foundation/files/filename.h"

#include <memory>
#include <string>

namespace Epos {

// Null for any other format name; otherwise a document whose loaded flag
// tells whether the file could be read. When it could not, the reader's
// reason goes to *failure (when given).
std::unique_ptr<Document> loadPenDocument(const kyOS::Filename& path, const std::string& formatName,
                                          std::string* failure = nullptr);

}  // namespace Epos
