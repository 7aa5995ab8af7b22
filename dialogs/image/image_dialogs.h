#pragma once
// The image dialogs behind the main window's Canvas Size, Image Size and
// image colour entries: installImageDialogs makes the main window
// controller ask the user through them.
#include "canvas/main_window/sketch_window_controller.h"

class ZnWinImageDialogs : public ZnImageDialogs {
public:
    bool runCanvasSize(ZnCanvasSizeChoice& choice) override;
    bool runImageSize(ZnImageSizeChoice& choice) override;
    bool runImageColor(int kind, ZnImageColorChoice& choice) override;
};

// Installs the one set for the program's life.
void installImageDialogs();
