#include "app/shell/shell_host.h"

ZnShellHost& ZnShellHost::installed()
{
    static ZnShellHost host;
    return host;
}
