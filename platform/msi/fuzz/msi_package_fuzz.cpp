// Fuzz target: reads a mutated package through the stand-in's entry points
// (Property table, summary information) and installs it per user into a
// sandbox; nothing may be written outside the sandbox.
#include "cmake/fuzz_sandbox.h"
#include "platform/msi/msi_api.h"
#include "platform/msi/msi_functions.h"
#include "platform/msi/msi_text.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

extern "C" {
MSIUINT MsiDatabaseOpenViewW(MSIHANDLE database, const char16_t* query, MSIHANDLE* view);
MSIUINT MsiViewExecute(MSIHANDLE view, MSIHANDLE record);
MSIUINT MsiViewFetch(MSIHANDLE view, MSIHANDLE* record);
MSIUINT MsiRecordGetStringW(MSIHANDLE record, MSIUINT field, char16_t* buffer, MSIDWORD* size);
MSIUINT MsiCloseHandle(MSIHANDLE handle);
MSIUINT MsiInstallProductW(const char16_t* package, const char16_t* commandLine);
}

// The installer-database library leaks inside the glib calls it makes, and
// glib keeps no frame pointers: only the slow unwinder follows an allocation
// back into the library, where the leak suppressions can name it.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

const qm_fuzz::Sandbox& scratch()
{
    static const qm_fuzz::Sandbox sandbox("msi", "package.msi");
    return sandbox;
}

void readPackage(const std::u16string& file)
{
    MSIHANDLE database = 0;
    if (MsiOpenDatabaseW(file.c_str(), nullptr, &database) != 0)
        return;
    MSIHANDLE view = 0;
    if (MsiDatabaseOpenViewW(database, u"SELECT * FROM `Property`", &view) == 0 && MsiViewExecute(view, 0) == 0) {
        MSIHANDLE record = 0;
        for (int rows = 0; rows < 10000 && MsiViewFetch(view, &record) == 0; ++rows) {
            char16_t text[64];
            MSIDWORD size = 64;
            MsiRecordGetStringW(record, 2, text, &size);
            MsiCloseHandle(record);
        }
    }
    MsiCloseHandle(view);
    MSIHANDLE summary = 0;
    if (MsiGetSummaryInformationW(database, nullptr, 0, &summary) == 0) {
        for (MSIUINT id = 0; id < 20; ++id) {
            MSIUINT type = 0;
            int value = 0;
            MSIFILETIME time{0, 0};
            char16_t text[64];
            MSIDWORD size = 64;
            MsiSummaryInfoGetPropertyW(summary, id, &type, &value, &time, text, &size);
        }
        MsiCloseHandle(summary);
    }
    MsiCloseHandle(database);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm_fuzz::Sandbox& box = scratch();
    if (!box.writeInput(data, size))
        return 0;
    // Every input gets a modification time of its own, long past: the
    // library then takes the verdict of its first read-through for every
    // later open of the same input instead of reading it through again.
    static std::time_t inputs = 0;
    ++inputs;
    const timespec times[2] = {{inputs, 0}, {inputs, 0}};
    ::utimensat(AT_FDCWD, box.inputPath().c_str(), times, 0);
    const std::string sandbox = box.sandbox();
    // Every folder an installation may write to lies in the sandbox.
    setenv("HOME", sandbox.c_str(), 1);
    setenv("XDG_DATA_HOME", (sandbox + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (sandbox + "/config").c_str(), 1);
    setenv("QM_REGISTRY_DIR", (sandbox + "/registry").c_str(), 1);
    setenv("QM_MSI_SYSTEM_ROOT", (sandbox + "/system").c_str(), 1);
    setenv("QM_MSI_SCOPE", "user", 1);
    setenv("TMPDIR", sandbox.c_str(), 1);
    // The desktop tools are not run on mutated input.
    setenv("PATH", "/nonexistent", 1);
    ::mkdir(sandbox.c_str(), 0700);
    const std::u16string file = msi::toUtf16(box.inputPath());
    readPackage(file);
    MsiInstallProductW(file.c_str(), u"");
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
