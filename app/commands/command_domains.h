#pragma once
// The application commands by domain, one file each: file, edit, image,
// layer, record, view, window, and help with the web pages. A domain's file
// defines its ZnApplicationCommands members, answers its menu items'
// enable and check queries in one function, and lists the menu ids it runs;
// the dispatch gathers those lists into one table.
#include <cstddef>

class ZnApplicationCommands;

// Runs one command on the commands object.
using ZnCommandRun = void (*)(ZnApplicationCommands& commands);

// The run of a command that takes no argument.
template <void (ZnApplicationCommands::*Member)()>
void runCommand(ZnApplicationCommands& commands)
{
    (commands.*Member)();
}

struct ZnCommandEntry {
    int id;
    ZnCommandRun run;
};

struct ZnCommandEntries {
    const ZnCommandEntry* entries;
    std::size_t count;
};

ZnCommandEntries fileCommandEntries();
ZnCommandEntries editCommandEntries();
ZnCommandEntries imageCommandEntries();
ZnCommandEntries layerCommandEntries();
ZnCommandEntries recordCommandEntries();
ZnCommandEntries viewCommandEntries();
ZnCommandEntries windowCommandEntries();
ZnCommandEntries helpCommandEntries();
