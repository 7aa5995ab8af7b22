#include "installer/libraries/install/install_scope.h"

#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/command_line.h"
#include "installer/libraries/plugin/system_utils.h"

#include <cstdlib>

bool stpSettleInstallScope(int argc, char** argv)
{
    // The definitions on the command line count from the start; the wizard
    // reads them again later, to the same values.
    const TKycCommandLine definitions(argc, argv);
    const bool systemWide = kycSystemScope();
    // Set while this is the only thread: the library reads it when it runs.
    setenv("QM_MSI_SCOPE", systemWide ? "system" : "user", 1);
    kycMapInstallScope(systemWide);
    return systemWide;
}
