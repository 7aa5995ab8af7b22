#pragma once
// The colour editor in the program: the Window menu's slot shows and hides
// the "Colors" dialog over the main frame, the dialog reopens at start-up
// when it was open at the last exit, the eyedropper button follows the
// eyedropper tool, and the editor is closed before the program ends.
#include "platform/w32/core/types.h"
#include "windows/modeless/editor_controllers.h"

class ZnColorEditorWiring : public ZnEditorController {
public:
    ZnColorEditorWiring() = default;
    ~ZnColorEditorWiring() override;
    ZnColorEditorWiring(const ZnColorEditorWiring&) = delete;
    ZnColorEditorWiring& operator=(const ZnColorEditorWiring&) = delete;

    // The main frame, once it exists.
    void attach(w32::HWND frame);
    void shutDown();

    bool isShown() override;
    void show() override;
    void hide() override;

private:
    w32::HWND m_frame = nullptr;
};
