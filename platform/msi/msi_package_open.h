#pragma once
// Opening a package read-only with libmsi. libmsi trusts what it reads: a
// damaged package can crash it while it opens the file, parses a table's
// columns or reads the summary information. So a file whose streams are not
// all readable is refused before libmsi sees it, and the package is read
// through once in a child process (every table, every row, the summary); a
// package that child does not come back from is refused as damaged.
#include <libmsi.h>

#include <string>

namespace msi {

// The database, or null with `error` set (when it is given).
LibmsiDatabase* openPackageDatabase(const std::string& file, GError** error);

}  // namespace msi
