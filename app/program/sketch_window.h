#pragma once
// ZnWin32SketchWindow: the program's main frame. For now it holds only its
// canvas area: the canvas window with its view controller, whose pen and
// scroll-bar events go to the Rondel and then the tool manager, the brush
// tool current; and the layer list's model. Closing the frame ends the
// message loop.

#include "app/program/layer_list_wiring.h"
#include "app/program/main_frame_commands.h"
#include "app/program/rondel_wiring.h"
#include "canvas/window/win_sketch_view_controller.h"

#include <memory>

class ZnBrushUIPort;
class ZnToolWiring;

class ZnWin32SketchWindow : public ZnWin32Window {
public:
    // Another start of the program finds the running one by this class.
    static constexpr const char16_t* kClassName = u"com.orbel.ZnWin32SketchWindowQuillmarchBrisk6";

    ZnWin32SketchWindow();
    ~ZnWin32SketchWindow() override;

    // Registers the class, makes the frame with its canvas area and shows
    // it. False when the frame could not be made.
    bool createFrame(int width, int height);

    void onDestroy() override;
    // Requests from another start of the program: a file to open is kept by
    // the application until documents exist; a handed-over image is freed.
    w32::LRESULT onAppMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) override;
    void onEnable(w32::WPARAM enabled) override;
    // Menu and accelerator commands.
    void onCommand(int id, int notification) override;
    // A held hotkey ends when the frame is minimised or deactivated: its
    // release would go to another window.
    void onMinimize() override;
    void onDeactivate(w32::LPARAM lParam) override;
    // The canvas area; null until the frame is made.
    ZnWinSketchViewController* canvas() const { return m_canvas.get(); }

private:
    std::unique_ptr<ZnWinSketchViewController> m_canvas;
    std::unique_ptr<ZnBrushUIPort> m_brushUI;
    std::unique_ptr<ZnMainFrameCommands> m_commands;
    std::unique_ptr<ZnToolWiring> m_toolWiring;
    std::unique_ptr<ZnLayerListWiring> m_layers;
    std::unique_ptr<ZnRondelWiring> m_rondel;
};
