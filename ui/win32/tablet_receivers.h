#pragma once
// The pen input receivers a toolkit window owns when it asks for tablet
// input, made by a factory the program installs: the toolkit knows only
// how to switch them on and off. Without an installed factory no receiver
// is made, as on a system without Ink or Wintab.

#include <memory>

class ZnDeviceEventHandler;

namespace kyUI {

class TabletInkReceiver {
public:
    virtual ~TabletInkReceiver() = default;
    // False when Ink is not available here or the window cannot take it.
    virtual bool enableInk() = 0;
};

class TabletWintabReceiver {
public:
    virtual ~TabletWintabReceiver() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

class TabletReceiverFactory {
public:
    virtual ~TabletReceiverFactory() = default;
    virtual std::unique_ptr<TabletInkReceiver> makeInkReceiver(ZnDeviceEventHandler& relay) = 0;
    virtual std::unique_ptr<TabletWintabReceiver> makeWintabReceiver(ZnDeviceEventHandler& relay) = 0;

    // The installed factory (not owned), or null.
    static TabletReceiverFactory* current();
    static void install(TabletReceiverFactory* factory);
};

}  // namespace kyUI
