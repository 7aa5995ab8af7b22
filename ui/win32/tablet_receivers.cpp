/*
 * Holds one factory pointer for the process, null until install() is called; a further install()
 * replaces it and deletes nothing.
 */
#include "ui/win32/tablet_receivers.h"

namespace kyUI {

namespace {
TabletReceiverFactory*& installedFactory()
{
    static TabletReceiverFactory* factory = nullptr;
    return factory;
}
}  // namespace

TabletReceiverFactory* TabletReceiverFactory::current() { return installedFactory(); }

void TabletReceiverFactory::install(TabletReceiverFactory* factory) { installedFactory() = factory; }

}  // namespace kyUI
