/*
 * Keeps one process-wide function pointer and calls it afresh on each query.
 */
#include "windows/hidpi/view_display_scale.h"

namespace {
ZnDisplayScaleSource g_source = nullptr;
}

void setViewDisplayScaleSource(ZnDisplayScaleSource source) { g_source = source; }

float currentViewDisplayScale() { return g_source ? g_source() : 1.0f; }
