#pragma once
// Opening a package read-only with libmsi. libmsi trusts what it reads: a
// damaged package can crash it while it opens the file, parses a table's
// columns or reads the summary information. So a file whose streams are not
// all readable is refused before libmsi sees it, and the package is read
// through once in a child process (every table, every row, the summary); a
// package that child does not come back from is refused as damaged. The
// child's verdict is remembered for the file as long as its device, inode,
// size and modification time stay the same, so reopening an unchanged package
// costs no second read-through. What the libraries print about a damaged
// package while it opens is dropped: the refusal is the caller's to report.
#include <libmsi.h>

#include <cstddef>
#include <string>

namespace msi {

// The database, or null with `error` set (when it is given).
LibmsiDatabase* openPackageDatabase(const std::string& file, GError** error);

// How many times this process has read a package through in a child.
std::size_t packageProbeCount();

}  // namespace msi
