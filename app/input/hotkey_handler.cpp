/*
 * Keeps the one installed hotkey handler and translates command ids into one-shot types through a
 * fixed table.
 */
#include "app/input/hotkey_handler.h"

namespace {

ZnWinHotkeyHandler* s_handler = nullptr;

struct CommandType {
    int commandId;
    int type;
};

const CommandType kCommandTypes[] = {
    {33127, 44}, {33128, 45}, {33129, 25}, {33130, 26}, {33132, 27}, {33133, 28}, {33134, 24},
    {33135, 30}, {33136, 31}, {33182, 43}, {33138, 33}, {33139, 34}, {33148, 35}, {33156, 38},
    {33157, 36}, {33158, 39}, {33159, 40}, {33160, 41}, {33161, 42}, {33191, 37},
};

}  // namespace

ZnWinHotkeyHandler* ZnWinHotkeyHandler::instance() { return s_handler; }

// Only the pointer is stored, so the handler must stay alive until another one or null is
// installed.
void ZnWinHotkeyHandler::install(ZnWinHotkeyHandler* handler) { s_handler = handler; }

int hotkeyTypeOfCommand(int commandId)
{
    for (const CommandType& entry : kCommandTypes)
        if (entry.commandId == commandId)
            return entry.type;
    return -1;
}

// 33161 runs type 42, while 33131 is not in the table and is ignored.
void ZnWinHotkeyHandler::commandToHotkey(int commandId)
{
    int type = hotkeyTypeOfCommand(commandId);
    if (type != -1)
        runCommand(type);
}
