#include "foundation/core/exception_report.h"

#include "foundation/core/error.h"

#include <cstdio>
#include <exception>

namespace kyUtil {

void reportCaughtException(const char* context)
{
    try {
        throw;
    } catch (const Error& error) {
        std::fprintf(stderr, "%s: %s\n", context, error.messageAsChar());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", context, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unknown exception\n", context);
    }
}

}  // namespace kyUtil
