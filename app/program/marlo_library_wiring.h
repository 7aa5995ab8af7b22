#pragma once
// The Marlo colour library in the program: its presets file read at start-up
// and written after each edit of the "Custom" set and at shutdown (a failed
// write is reported in a message box), the library window behind the Window
// menu's command, and the colours it picks submitted as colour changes,
// which it hears of again like every other colour view.
#include "colour/marlo/marlo_presets_file.h"
#include "colour/marlo_window/marlo_library_host.h"
#include "platform/w32/core/types.h"
#include "windows/modeless/editor_controllers.h"

#include <memory>

class ZnMarloLibraryWiring : public ZnMarloLibraryHost, public ZnEditorController {
public:
    ZnMarloLibraryWiring();
    ~ZnMarloLibraryWiring() override;
    ZnMarloLibraryWiring(const ZnMarloLibraryWiring&) = delete;
    ZnMarloLibraryWiring& operator=(const ZnMarloLibraryWiring&) = delete;

    // Reads the presets file, then builds the library, which follows its
    // edits into the file from now on.
    void startUp();
    // The main frame: the window opens over it, and the Window menu's slot
    // is filled.
    void attach(w32::HWND frame);
    // Closes the window, if it was made, and writes the presets file.
    void shutDown();

    // The library window's editor slot.
    bool isShown() override;
    void show() override;
    void hide() override;

    // What the window asks of the program.
    void submitColorChange(const kyColorRGBA& color, const void* owner) override;
    void selectToolForCurrentBrush() override;
    void toggleLibraryWindow() override;

    // Whether the library's controller follows the program (from attachment
    // to shutdown); its window is made when first shown.
    bool attached() const { return m_attached; }

private:
    std::unique_ptr<ZnMarloPresetsFile> m_presets;
    bool m_attached = false;
};
