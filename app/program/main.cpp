// The painting program: the paint core's memory first, then the window
// layer's back end (X11 when a display is named), then the process's life.
#include "app/program/termination_close.h"
#include "app/program/win_main.h"
#include "app/startup/process_arguments.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/w32/w32.h"
#include "platform/x11/backend_choice.h"

int main(int argc, char** argv)
{
    blockTerminationSignals();
    PCoreMemStartup();
    setProcessArguments(argc, argv);
    w32::installBackendForEnvironment();
    watchTerminationRequests();
    ZnWinMain program(w32::GetModuleHandleW(nullptr));
    return program.run();
}
