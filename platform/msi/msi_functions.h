#pragma once
// Entry points that other entry points of the library call.
#include "platform/msi/msi_api.h"

extern "C" {
MSIUINT MsiOpenDatabaseW(const char16_t* path, const char16_t* persist, MSIHANDLE* database);
MSIUINT MsiGetSummaryInformationW(MSIHANDLE database, const char16_t* path, MSIUINT updateCount, MSIHANDLE* summary);
MSIUINT MsiSummaryInfoGetPropertyW(MSIHANDLE summary, MSIUINT property, MSIUINT* type, int* value, MSIFILETIME* time,
                                   char16_t* buffer, MSIDWORD* size);
}
