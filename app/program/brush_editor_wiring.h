#pragma once
// The brush editor in the program: made on first use over the main frame,
// shown and hidden through its slot (the brush pane's double click and its
// properties button, the palettes' hide and show, the start-up restore),
// the painting tools' texture images read through it, and the brush tool's
// capture messages answered by it. The editor is closed before the main
// frame goes.
#include "platform/w32/core/types.h"
#include "windows/modeless/editor_controllers.h"

class ZnBrushEditorWiring : public ZnEditorController {
public:
    ZnBrushEditorWiring() = default;
    ~ZnBrushEditorWiring() override;
    ZnBrushEditorWiring(const ZnBrushEditorWiring&) = delete;
    ZnBrushEditorWiring& operator=(const ZnBrushEditorWiring&) = delete;

    // The main frame, once it exists; reopens the editor when it was open
    // at the last exit.
    void attach(w32::HWND frame);
    void shutDown();

    bool isShown() override;
    void show() override;
    void hide() override;
};
