#pragma once
// The main window's open and save questions go through the file-browser
// controller (gallery or system dialogs); Add Image, which asks with a
// title of its own, keeps the plain dialog.
#include "canvas/main_window/win_sketch_window_controller.h"

class ZnFileBrowsingSketchWindowController : public ZnWinSketchWindowController {
public:
    // Installs the cloud services as the browsers' file locations.
    explicit ZnFileBrowsingSketchWindowController(const FrameMaker& makeFrame);

    bool runOpenDialog(const kyString::IString& folder, kyString::IString& path,
                       const kyString::IString& title) override;
    bool runSaveDialog(const kyString::IString& folder, const kyString::IString& name, kyString::IString& path,
                       bool asCopy) override;

private:
    w32::HWND owner() const;
};
