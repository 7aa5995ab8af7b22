#pragma once
// The colour editor's controllers. ZnColorEditorController is what the rest
// of the program calls: show, hide or close the editor, the one way in which
// the editor changes the current colour (setColor: a change-colour action,
// then back to the tool the brush needs), and the notices it is given (a
// colour made current by any change-colour action, a preview from the screen
// eyedropper, the eyedropper tool coming and going).
// ZnWinColorEditorController owns the "Colors" dialog and does nothing while
// there is none. One controller per process. Main thread only.
#include "foundation/maths/color_rgba.h"
#include "platform/w32/core/types.h"
#include "services/preferences/preference_reset_handler.h"

#include <memory>

class ZnWin32ColorEditorDialog;

class ZnColorEditorController : public kyPreferenceResetEventHandler {
public:
    // The process-wide controller, a ZnWinColorEditorController made on
    // first use.
    static ZnColorEditorController* instance();
    // Whether instance() made one that close() has not ended.
    static bool exists();

    ~ZnColorEditorController() override;

    // Makes the dialog the first time (over the main window; none: no
    // dialog, and no second try), shows it and notes "Color Editor Visible".
    virtual void show(w32::HWND mainWindow);
    // Hides the dialog that show() made, noting it; otherwise nothing.
    virtual void hide();
    // Destroys the dialog and the controller; instance() makes a fresh one.
    virtual void close();
    virtual bool isVisible() = 0;
    // Submits the colour as a change-colour action owned by this controller
    // and selects the brush's default tool; nothing while the controller
    // itself updates the dialog.
    virtual void setColor(const kyColorRGBA& color);
    // The current colour changed (the source, the action's owner, is not
    // looked at): the dialog shows it.
    virtual void colorChanged(const kyColorRGBA& color, const void* source) = 0;
    // The colour under the screen eyedropper, in the swatch's right half.
    virtual void previewColor(const kyColorRGBA& color) = 0;
    virtual void eyeDropperActivated() {}
    virtual void eyeDropperDeactivated() {}

    bool isUpdating() const { return m_updating; }

protected:
    ZnColorEditorController();
    virtual bool createDialog(w32::HWND mainWindow) = 0;
    virtual void showDialog() = 0;
    virtual void hideDialog() = 0;
    virtual void destroyDialog() = 0;

    bool m_updating = false;
};

class ZnWinColorEditorController : public ZnColorEditorController {
public:
    ZnWinColorEditorController();
    ~ZnWinColorEditorController() override;

    bool isVisible() override;
    void colorChanged(const kyColorRGBA& color, const void* source) override;
    void previewColor(const kyColorRGBA& color) override;
    void eyeDropperActivated() override;
    void eyeDropperDeactivated() override;
    // A colour-palette (2) or layout (16) reset shows or hides the dialog as
    // "Color Editor Visible" says and lays it out again.
    void afterReset(int kind) override;

    // Null until the dialog was made.
    ZnWin32ColorEditorDialog* dialog() const { return m_dialog.get(); }

protected:
    bool createDialog(w32::HWND mainWindow) override;
    void showDialog() override;
    void hideDialog() override;
    void destroyDialog() override;

private:
    bool hasWindow() const;

    std::unique_ptr<ZnWin32ColorEditorDialog> m_dialog;
};
