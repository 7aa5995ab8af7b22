#pragma once
// The rows of a package's tables as text, for the installation.
#include <map>
#include <string>
#include <vector>

struct _LibmsiDatabase;

namespace msi {

using Row = std::vector<std::string>;

// Every row of the query, each field as text (a null field is empty); no
// rows when the table is missing.
std::vector<Row> queryRows(_LibmsiDatabase* database, const char* query);
std::map<std::string, std::string> packageProperties(_LibmsiDatabase* database);

// "NAME=value NAME2=\"quoted value\"": the public properties of a command line.
std::map<std::string, std::string> commandLineProperties(const std::string& commandLine);

// -1, 0, 1 over the numeric pieces of "a.b.c".
int compareVersions(const std::string& a, const std::string& b);

}  // namespace msi
