#include "app/startup/instance_handover.h"

#include "app/startup/single_instance_names.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/input/input.h"
#include "services/shell/dde_client.h"

#include <unistd.h>

#include <string>

kyString::IString openCommandFor(const kyString::IString& absolutePath)
{
    kyString::IString command(u"[open(\"");
    command.append(absolutePath);
    command.append(u"\")]");
    return command;
}

kyString::IString absolutePathOf(const kyString::IString& path)
{
    if (!path.isEmpty() && path[0] == u'/')
        return path;
    std::string folder(4096, '\0');
    if (!::getcwd(&folder[0], folder.size()))
        return kyString::IString();
    folder.resize(folder.find('\0'));
    kyString::IString result(folder.c_str(), kyString::UTF8Encoding);
    if (folder != "/")
        result.append(u'/');
    result.append(path);
    return result;
}

bool forwardToRunningInstance(const kyString::IString& firstFile)
{
    if (w32::GetKeyState(w32::VK_CONTROL) < 0)
        return false;
    // The running instance is whoever holds the service name on the user's
    // private channel; it restores its window and brings it to the front
    // when we connect.
    kyDDEClient client;
    if (!client.initialize() || !client.connect(kInstanceService, kSystemTopic))
        return false;
    if (!firstFile.isEmpty()) {
        const kyString::IString path = absolutePathOf(firstFile);
        if (!path.isEmpty())
            client.execute(openCommandFor(path));
    }
    client.disconnect();
    return true;
}
