#pragma once
// The Image Color dialog on this platform: a resizable frame (template
// 7700, or 7001 with the controls on the left for left-handed use) with the
// buttons, three check boxes and the preview, and one page of sliders per
// mode (7725 brightness/contrast, 7726 hue/saturation, 7727 colour
// balance). ZnWinImageColorController runs it and answers the model's view;
// ZnWin32ImageColorPreview shows the adjusted layer through its own paint
// core stack. The dialog keeps its size and place in preferences.
#include "dialogs/image/image_color_controller.h"
#include "dialogs/image/image_color_preview_renderer.h"
#include "windows/dialog/win32_dialog.h"
#include "windows/paint_windows/paint_core_window.h"

#include <memory>

class ZnWinImageColorController;

class ZnWin32ImageColorPreview : public ZnWin32PaintCoreWindow {
public:
    explicit ZnWin32ImageColorPreview(const ZnImageColorController* controller);
    ~ZnWin32ImageColorPreview() override;

    void initialize() override;
    void onPaint() override;
    void onSize(int width, int height) override;

    // Renders again and redraws at once.
    void refresh();
    // Takes the current layer again.
    void rebuildSource();

    ZnImageColorPreviewRenderer* renderer() const { return m_renderer.get(); }

private:
    std::unique_ptr<ZnImageColorPreviewRenderer> m_renderer;
    const ZnImageColorController* m_controller;
    bool m_rendering = false;
    // The first picture after a change of size goes to an OpenGL surface
    // that may still have its old size; it is shown once more after it.
    bool m_showAgain = false;
};

class ZnWin32ImageColorDialog : public ZnWin32Dialog {
public:
    ZnWin32ImageColorDialog(ZnWinImageColorController* controller, int templateId);
    ~ZnWin32ImageColorDialog() override;

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onHScroll(int code, int position, w32::HWND control) override;
    void onMove(int x, int y) override;
    void onGetMinMaxInfo(void* minMaxInfo) override;
    void onSize(int width, int height) override;

    // The page's slider and field of a value.
    void showValue(int value, int slider);
    int fieldValue(int value);
    void setValueRange(int value, int min, int max);
    void refreshPreview();

    ZnWin32Dialog& page() { return m_page; }
    ZnWin32ImageColorPreview* preview() const { return m_preview.get(); }

private:
    void restoreSize();
    void restorePosition();

    int m_template;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    ZnWin32Dialog m_page;
    std::unique_ptr<ZnWin32ImageColorPreview> m_preview;
    ZnWinImageColorController* m_controller;
};

class ZnWinImageColorController : public ZnImageColorController {
public:
    static ZnWinImageColorController* create(int mode);
    explicit ZnWinImageColorController(int mode) : ZnImageColorController(mode) {}

    // Only over the platform's main window controller.
    bool run(ZnSketchWindowController* owner) override;
    void setValueRange(int value, int min, int max) override;
    void showValue(int value, int slider) override;
    int fieldValue(int value) const override;
    bool isPreviewOn() const override;
    bool isApplyToGreyOn() const override;
    bool isShowAllOn() const override;

    ZnWin32ImageColorDialog* dialog() const { return m_dialog; }

private:
    bool isChecked(int id) const;
    ZnWin32ImageColorDialog* m_dialog = nullptr;
};
