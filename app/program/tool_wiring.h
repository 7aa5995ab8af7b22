#pragma once
// What the tools need of the program around them, wired once the main
// frame's canvas and tool manager exist: the keyboard filter's hotkey
// handler over the tools' hotkeys (their marking-menu, layer and Rondel
// commands through the marking menus' dispatch), the screen eyedropper as
// the eyedropper tool's picker, the eyedropper, the brush-resize pad and
// the marking menus a held menu key opens among the canvas's pen clients,
// and the canvas readout badge as the tools' readout.
#include <memory>

class ZnSketchToolManager;
class ZnWinSketchViewController;

class ZnToolWiring {
public:
    ZnToolWiring(ZnWinSketchViewController& canvas, ZnSketchToolManager& tools);
    // Takes everything back out again.
    ~ZnToolWiring();
    ZnToolWiring(const ZnToolWiring&) = delete;
    ZnToolWiring& operator=(const ZnToolWiring&) = delete;

private:
    struct Parts;
    ZnWinSketchViewController& m_canvas;
    ZnSketchToolManager& m_tools;
    std::unique_ptr<Parts> m_parts;
};

// The tools beside the brush (brush resize, pan/zoom, eyedropper, flood
// fill) and their actions, before the tool manager is made.
void registerProgramTools();
