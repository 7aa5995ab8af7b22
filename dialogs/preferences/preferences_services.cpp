/*
 * Keeps the pointer to the installed services and falls back to a do-nothing instance while it is
 * null.
 */
#include "dialogs/preferences/preferences_services.h"

namespace {
ZnPreferencesServices g_neutral;
ZnPreferencesServices* g_installed = nullptr;
}  // namespace

ZnPreferencesServices& ZnPreferencesServices::instance() { return g_installed ? *g_installed : g_neutral; }

void ZnPreferencesServices::install(ZnPreferencesServices* services) { g_installed = services; }
