#pragma once
// The colour pad over the main canvas: made with the canvas, offered every
// pen event before the tools, told when the pointer leaves the view (a drag
// whose release is lost ends) and after each resize (it stays inside), the
// brush tool's pad questions answered, the brush's colour shown from the
// start, and shown or hidden as its preference says.
#include "canvas/controller/pen_routing_clients.h"

#include <memory>

class ZnSketchViewController;
class ZnSketchToolManager;

class ZnColourPadWiring {
public:
    ZnColourPadWiring(ZnSketchViewController& canvas, ZnSketchToolManager& tools);
    ~ZnColourPadWiring();
    ZnColourPadWiring(const ZnColourPadWiring&) = delete;
    ZnColourPadWiring& operator=(const ZnColourPadWiring&) = delete;

    // Window > Color Puck.
    static bool isShown();
    static void toggle();

private:
    class Client;
    ZnSketchViewController& m_canvas;
    std::unique_ptr<Client> m_client;
    // The controller's signals have no disconnect: their listeners check it.
    std::shared_ptr<bool> m_alive;
};
