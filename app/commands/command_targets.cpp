/*
 * Keeps one set of target slots, built with null pointers on first use.
 */
#include "app/commands/command_targets.h"

ZnCommandTargets& ZnCommandTargets::installed()
{
    static ZnCommandTargets targets;
    return targets;
}
