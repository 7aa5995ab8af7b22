#pragma once
// Reports the exception being handled to the standard error stream, for
// code where nothing may escape (a thread's procedure, a worker's loop).
// Call it only from inside a catch block.

namespace kyUtil {

void reportCaughtException(const char* context);

}  // namespace kyUtil
