#pragma once
// The Rondel in the program: the widget over the main window's canvas, its
// host answered by the canvas's view controller and layer-stack view, the
// marking-menu dispatch's slots filled with the application commands, and
// the widget kept up to date with the colour, the tool's indicator, the
// mode switch and the canvas's size; and the canvas readout's host.
#include <memory>

class ZnApplicationCommands;
class ZnSketchRondel;
class ZnSketchToolManager;
class ZnWinSketchViewController;

class ZnRondelWiring {
public:
    // Makes the widget, offers it the canvas's pen events first and has the
    // canvas restore the saved brush and nub, full-screen and left-handed
    // modes.
    ZnRondelWiring(ZnWinSketchViewController& canvas, ZnSketchToolManager& tools, ZnApplicationCommands& commands);
    ~ZnRondelWiring();
    ZnRondelWiring(const ZnRondelWiring&) = delete;
    ZnRondelWiring& operator=(const ZnRondelWiring&) = delete;

    ZnSketchRondel* rondel() const;

private:
    class Host;
    class Commands;
    class ReadoutHost;
    class Maker;
    struct Alive;

    ZnWinSketchViewController& m_canvas;
    ZnSketchToolManager& m_tools;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<Commands> m_commands;
    std::unique_ptr<ReadoutHost> m_readout;
    std::unique_ptr<ZnSketchRondel> m_rondel;
    std::unique_ptr<Maker> m_maker;
    // Shared with the listeners that outlive the wiring (the colour
    // listeners, the canvas's size signal): they do nothing once it is gone.
    std::shared_ptr<Alive> m_alive;
};
