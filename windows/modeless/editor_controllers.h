#pragma once
// The floating editors, palettes and panes as the modeless dialog manager
// restores them. Each subsystem installs its controller here when it exists;
// a slot left empty is skipped (the brush palette is made only for the
// palette UI, and no Win32 layers editor is ever made).

class ZnEditorController {
public:
    virtual ~ZnEditorController() = default;
    virtual bool isShown() = 0;
    // Shows the editor for the main window's controller.
    virtual void show() = 0;
    virtual void hide() = 0;
};

struct ZnEditorControllers {
    ZnEditorController* brushEditor = nullptr;
    ZnEditorController* colorEditor = nullptr;
    ZnEditorController* layersEditor = nullptr;
    ZnEditorController* layerPane = nullptr;
    ZnEditorController* brushPalette = nullptr;
    ZnEditorController* brushPane = nullptr;
    ZnEditorController* toolPalette = nullptr;
    ZnEditorController* toolPane = nullptr;
    ZnEditorController* marloLibrary = nullptr;

    // The process-wide slots (not owned).
    static ZnEditorControllers& installed();
};

// "QMP_SHOW_PALETTE_UI" set: the floating palettes are offered too.
bool isPaletteUIForced();
// "QMP_HIDE_PANE_UI" unset: the panes are shown.
bool isPaneUIEnabled();
