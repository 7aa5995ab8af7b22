#include "installer/libraries/plugin/exception.h"

#include <cstdio>

TKycException::TKycException(const char* message) : message_(message)
{
    std::fputs(message_.constData(), stdout);
    std::fflush(stdout);
}
