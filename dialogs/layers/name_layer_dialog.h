#pragma once
// The Name Layer dialog: the layer's name, whether the name is shown,
// whether the row shows the layer's content or its icon, and the icon,
// which the user draws in a small sketch pad (or clears) while the paint
// core records no undo. Modal; the caller's values are edited in place.
#include "dialogs/layers/layers_editor_controller.h"
#include "windows/dialog/win32_dialog.h"

#include <memory>

class ZnWin32SimpleSketchWindow;

class ZnWin32LayerNameEditor : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2004;
    static constexpr int kNameEdit = 1003;
    static constexpr int kClearImage = 2005;
    static constexpr int kShowContent = 1001;
    static constexpr int kNameToggle = 1002;
    static constexpr int kSeparator = 1005;

    ZnWin32LayerNameEditor(ZnLayerNameEdit& edit, w32::HWND owner);
    ~ZnWin32LayerNameEditor() override;

    // Runs the dialog with undo suspended; the end code (1 for OK).
    w32::INT_PTR run();

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;
    void onDestroy() override;

    ZnWin32SimpleSketchWindow* sketchWindow() const { return m_sketch.get(); }
    // The image on the pad's own layer, scaled to fill the pad.
    void showOnPad(ilImage* image);
    ilImage* layerCopy() const { return m_layerCopy.get(); }

private:
    void setShowTextName(bool on);
    void setShowLayerContent(bool on);
    void setName(const kyString::IString& name);

    std::unique_ptr<ZnWin32SimpleSketchWindow> m_sketch;
    ilImageRef m_nameImage;
    ilImageRef m_layerCopy;
    ZnLayerNameEdit& m_edit;
    w32::HWND m_owner;
};

// Shows the dialog for the values and answers whether it ended with OK; false
// at once when neither the pane nor the palette interface is on.
bool runNameLayerDialog(ZnLayerNameEdit& edit, w32::HWND owner);

// The point moved so that a box of the size lies inside the work area.
void keepInsideWorkArea(int& x, int& y, int width, int height);
