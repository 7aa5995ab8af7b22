#pragma once
// The install scope of a run, settled once at start-up, before Qt starts
// and before any page reads the registry store: per user, or system-wide as
// root or when asked (-p install_scope=system on the command line, or the
// setting; QM_MSI_SCOPE overrides either, see kycSystemScope).
// HKEY_LOCAL_MACHINE becomes the scope's own store, writable, and the
// Windows Installer library, loaded into this process later, is handed the
// same scope through QM_MSI_SCOPE. Answers whether the scope is system-wide.
bool stpSettleInstallScope(int argc, char** argv);
