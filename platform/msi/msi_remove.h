#pragma once
// Taking an installed product away: the files its manifest lists, the
// folders that leaves empty below its install folder, the shared MIME
// database when a type definition of its goes, its kept package and its
// records in the store of the scope.
#include "platform/msi/msi_store.h"

#include <set>
#include <string>

namespace msi {

// Files in kept stay (those a major upgrade wrote again).
void removeProduct(const RegisteredProduct& product, const InstallScope& scope,
                   const std::set<std::string>& kept = std::set<std::string>());

}  // namespace msi
