#pragma once
// A second start hands its file to the instance already running and ends.
#include "foundation/strings/istring.h"

// The execute command that opens the file in the running instance.
kyString::IString openCommandFor(const kyString::IString& absolutePath);

// The path made absolute against the current folder, "." and ".." parts
// kept as they are; empty when the current folder is unknown.
kyString::IString absolutePathOf(const kyString::IString& path);

// True when a running instance answered and took over (the file, when not
// empty, is sent to it as an absolute path); false with Ctrl held, or when
// no instance answers on the user's private channel.
bool forwardToRunningInstance(const kyString::IString& firstFile);
