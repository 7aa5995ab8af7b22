#pragma once
// kyOS::ProcessManager starts other programs: detached (the caller learns
// only whether the start worked) or as a job that is waited for, returning
// the exit code. A job is a process group: when the program ends, whatever
// it left running in its group is killed before runInJob returns.
//
// Arguments reach the program unchanged, as an argument vector (no shell,
// no quoting). A program named without a directory is searched along PATH.
#include "foundation/containers/container_array_of.h"
#include "foundation/core/error.h"
#include "foundation/files/filename.h"

#include <sys/types.h>

namespace kyOS {

class ProcessManager {
public:
    // Element 0 is the program, the others are its arguments.
    using Arguments = kyContainer::ArrayOf<kyString::IString>;

    struct RunResult {
        // The program's exit status; 128 plus the signal number when a
        // signal ended it; 0 when it could not be run.
        int exitCode = 0;
        kyUtil::Error error;
    };

    // The process-wide manager; the standard one unless another was
    // installed before the first call.
    static ProcessManager& instance();
    // Makes the manager (not owned, never deleted) the process-wide one;
    // false, and nothing changed, once one exists.
    static bool install(ProcessManager* manager);

    virtual ~ProcessManager();
    // An empty working directory means the caller's current directory.
    virtual kyUtil::Error start(const Arguments& arguments, const Filename& workingDirectory) = 0;
    // Safe to call from several threads at once: each call has its own job.
    virtual RunResult runInJob(const Arguments& arguments, const Filename& workingDirectory) = 0;

    // Whether children share this process's standard input, output and
    // error (else they get /dev/null); true after construction.
    void setInheritStdHandles(bool inherit) { m_inheritStdHandles = inherit; }
    bool inheritStdHandles() const { return m_inheritStdHandles; }

protected:
    ProcessManager() = default;

private:
    bool m_inheritStdHandles = true;
};

class ProcessManagerImpl : public ProcessManager {
public:
    struct StartResult {
        pid_t process = -1;
        kyUtil::Error error;
    };
    struct ProgramLookup {
        kyString::IString path;  // empty when not found
        kyUtil::Error error;
    };

    // The file that argument 0 names: a bare name along PATH (each folder
    // with the name, then with ".exe" appended; never the current folder),
    // a name with a folder directly (likewise with ".exe" second).
    virtual ProgramLookup findProgram(const Arguments& arguments) = 0;
    // Starts the program; asJob puts it at the head of a new process group.
    virtual StartResult startProcess(const Arguments& arguments, const Filename& workingDirectory, bool asJob) = 0;
};

}  // namespace kyOS
