/*
 * Keeps the single installed link in a file-local pointer, null until install.
 */
#include "dialogs/layers/layer_pane_link.h"

namespace {

ZnLayerPaneLink* g_link = nullptr;

}  // namespace

ZnLayerPaneLink* ZnLayerPaneLink::instance() { return g_link; }

void ZnLayerPaneLink::install(ZnLayerPaneLink* link) { g_link = link; }
