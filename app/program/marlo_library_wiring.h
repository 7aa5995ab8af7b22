#pragma once
// The Marlo colour library in the program: its presets file read at start-up
// and written after each edit of the "Custom" set and at shutdown (a failed
// write is reported in a message box), the library window behind the Window
// menu's command, and the colours it picks reaching the canvas's pen until
// the colour-change action and the tools exist.
#include "colour/marlo/marlo_presets_file.h"
#include "colour/marlo_window/marlo_library_host.h"
#include "platform/w32/core/types.h"
#include "windows/modeless/editor_controllers.h"

#include <memory>

class ZnCanvasPadPen;

class ZnMarloLibraryWiring : public ZnMarloLibraryHost, public ZnEditorController {
public:
    ZnMarloLibraryWiring();
    ~ZnMarloLibraryWiring() override;
    ZnMarloLibraryWiring(const ZnMarloLibraryWiring&) = delete;
    ZnMarloLibraryWiring& operator=(const ZnMarloLibraryWiring&) = delete;

    // Reads the presets file, then builds the library, which follows its
    // edits into the file from now on.
    void startUp();
    // The main frame and its pen: the window opens over the frame, picks
    // paint with the pen, and the Window menu's slot is filled.
    void attach(w32::HWND frame, ZnCanvasPadPen* pen);
    // Closes the window, if it was made, and writes the presets file.
    void shutDown();

    // The library window's editor slot.
    bool isShown() override;
    void show() override;
    void hide() override;

    // What the window asks of the program.
    void submitColorChange(const kyColorRGBA& color, const void* owner) override;
    void selectToolForCurrentBrush() override {}
    void toggleLibraryWindow() override;

private:
    std::unique_ptr<ZnMarloPresetsFile> m_presets;
    ZnCanvasPadPen* m_pen = nullptr;
    bool m_windowMade = false;
};
