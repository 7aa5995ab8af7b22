#pragma once
// The bridge program's work: one request read from a record file, handled
// with the in-process codecs, and answered with a response record. Every
// field of a request is checked before it is used; a refused request ends
// with exit code -1, no response and no image.

#include "fileformats/bridge/bridge_record.h"

bool BridgeHandleOpenFromFile(const BridgeRecord& request, BridgeRecord& response);
bool BridgeHandleSaveToFile(const BridgeRecord& request, BridgeRecord& response);
bool BridgeHandleGetSize(const BridgeRecord& request, BridgeRecord& response);

// The program: "/file" (any case after the slash) and the request path
// among the arguments. Returns 1 when the request was handled (also an
// unknown command) and its response written, -1 when it was refused or the
// response could not be written; a failure prints one line on standard
// error. Files a request names are read only when they are regular files.
int BridgeMain(int argc, char** argv);
