/*
 * Decides whether a channel message goes to the installed writer. All state sits in one LogState
 * reached through state(): the main switch, the writer pointer and a map from channel name to an
 * enabled flag. printf and wprintf both ask deliverable first and touch their arguments only when
 * it agrees.
 */
#include "foundation/log/log_channels.h"

#include "foundation/containers/container_tree_of.h"
#include "foundation/log/log_writer.h"

#include <cstring>

namespace {

// strcmp compares the bytes as unsigned values, a prefix first.
struct ChannelNameLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using ChannelMap = kyContainer::MapOf<const char*, bool, ChannelNameLess>;

struct LogState {
    bool loggingEnabled = false;
    kyLogWriter* writer = nullptr;
    ChannelMap channels;
};

// Made on first use, so that another module's start-up code may name a
// channel before this module's statics are built; destroyed at exit.
LogState& state()
{
    static LogState instance;
    return instance;
}

// Builds the registry before main runs.
const bool registryBuilt = (state(), true);

bool deliverable(const char* channel)
{
    // The switch and the writer are tested before the map, so messages dropped for those reasons
    // cost no lookup. The callers rely on this test to use the writer without a null check.
    return state().loggingEnabled && state().writer && kyLog::isChannelEnabled(channel);
}

}  // namespace

void kyLog::enableLogging() { state().loggingEnabled = true; }

void kyLog::disableLogging() { state().loggingEnabled = false; }

bool kyLog::isLoggingEnabled() { return state().loggingEnabled; }

void kyLog::setConsoleWriter(kyLogWriter* writer) { state().writer = writer; }

kyLogWriter* kyLog::consoleWriter() { return state().writer; }

void kyLog::enableChannel(const char* name)
{
    if (name)
        state().channels[name] = true;
}

void kyLog::disableChannel(const char* name)
{
    if (name)
        state().channels[name] = false;
}

bool kyLog::isChannelEnabled(const char* name)
{
    if (!name)
        return false;
    const ChannelMap& channels = state().channels;
    // Uses find rather than the subscript, so asking about an unknown channel does not add it and
    // channelCount stays the same.
    ChannelMap::const_iterator found = channels.find(name);
    return found != channels.end() && found.value();
}

int kyLog::channelCount() { return state().channels.size(); }

void kyLog::printf(const char* channel, const char* format, ...)
{
    if (!deliverable(channel))
        return;
    va_list args;
    va_start(args, format);
    state().writer->write(channel, format, args);
    va_end(args);
}

void kyLog::wprintf(const char* channel, const char16_t* format, ...)
{
    if (!deliverable(channel))
        return;
    va_list args;
    va_start(args, format);
    state().writer->writeWide(channel, format, args);
    va_end(args);
}
