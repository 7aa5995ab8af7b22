#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"

#include <array>

namespace {

using Table = std::array<ZnCommandRun, kCmdLast - kCmdFirst + 1>;

// Every domain's commands by menu id; an id that no domain lists runs
// nothing.
const Table& commandTable()
{
    static const Table table = [] {
        Table t{};
        for (const ZnCommandEntries& domain :
             {fileCommandEntries(), editCommandEntries(), imageCommandEntries(), layerCommandEntries(),
              recordCommandEntries(), viewCommandEntries(), windowCommandEntries(), helpCommandEntries()})
            for (std::size_t i = 0; i < domain.count; ++i)
                t[domain.entries[i].id - kCmdFirst] = domain.entries[i].run;
        return t;
    }();
    return table;
}

}  // namespace

ZnApplicationCommands::~ZnApplicationCommands() { removeCompanionCopies(); }

bool ZnApplicationCommands::dispatch(int id)
{
    if (id >= kCmdRecentFileFirst) {
        ZnCommandWindow* window = command_support::targets().window;
        kyString::IString path = window ? window->recentFilePath(id - kCmdRecentFileFirst + 1) : kyString::IString();
        if (!path.isEmpty())
            openFile(path);
        return true;
    }
    if (id < kCmdFirst || id > kCmdLast)
        return false;
    if (ZnCommandRun run = commandTable()[id - kCmdFirst])
        run(*this);
    return true;
}
