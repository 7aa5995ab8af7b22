#include "services/preferences/preference_reset_handler.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<kyPreferenceResetEventHandler*>& handlers()
{
    static std::vector<kyPreferenceResetEventHandler*> list;
    return list;
}

}  // namespace

void kyPreferenceResetEventHandler::beforeReset(int) {}

void kyPreferenceResetEventHandler::afterReset(int) {}

void kyPreferenceResetEventHandler::registerHandler(kyPreferenceResetEventHandler* handler)
{
    if (handler)
        handlers().push_back(handler);
}

void kyPreferenceResetEventHandler::unregisterHandler(kyPreferenceResetEventHandler* handler)
{
    auto& list = handlers();
    auto found = std::find(list.begin(), list.end(), handler);
    if (found != list.end())
        list.erase(found);
}

void kyPreferenceResetEventHandler::notifyAll(int kind)
{
    // Walked by index over the live list, so a handler that leaves the list
    // during a call is never called afterwards.
    auto& list = handlers();
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->beforeReset(kind);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->afterReset(kind);
}
