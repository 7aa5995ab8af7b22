#pragma once
// The process-wide slots through which the application commands reach the
// tools, the document, the main window, the services and the action maker.
// The program fills them as those parts come up; a command whose target is
// empty does nothing.
#include "app/commands/action_request.h"
#include "app/commands/command_document.h"
#include "app/commands/command_services.h"
#include "app/commands/command_tools.h"
#include "app/commands/command_window.h"

struct ZnCommandTargets {
    ZnCommandTools* tools = nullptr;
    ZnCommandDocument* document = nullptr;
    ZnCommandWindow* window = nullptr;
    ZnCommandServices* services = nullptr;
    ZnActionMaker* actions = nullptr;

    // Not owned.
    static ZnCommandTargets& installed();
};
