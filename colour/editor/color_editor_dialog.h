#pragma once
// ZnWin32ColorEditorDialog: the floating "Colors" window (template 3141): a
// collapse bar for the colour wheel, the wheel, the eyedropper button beside
// the swatch, the custom colour palette and a second collapse bar that also
// is the grip for resizing the palette. It lays its controls out in pixels,
// remembers its place and size, turns the controls' notices into colour
// changes through its controller and toggles the eyedropper tool.
#include "colour/editor/color_palette_window.h"
#include "colour/editor/color_swatch.h"
#include "colour/editor/color_wheel.h"
#include "foundation/maths/color_conversion.h"
#include "services/preferences/preference_reset_handler.h"
#include "windows/collapse_bar/collapse_button.h"
#include "windows/dialog/win32_dialog.h"

#include <memory>

class ZnColorEditorController;

class ZnWin32ColorEditorDialog : public ZnWin32Dialog, public kyPreferenceResetEventHandler {
public:
    static constexpr int kTemplate = 3141;
    enum Item {
        kWheelItem = 1001,
        kSwatchItem = 1002,
        kEyeDropperItem = 1003,
        kPaletteBarItem = 1004,
        kWheelBarItem = 1005
    };
    // The layout's modes.
    enum LayoutMode { kInitial = 0, kWheelToggled = 1, kCollapsePalette = 2, kExpandPalette = 3 };

    explicit ZnWin32ColorEditorDialog(ZnColorEditorController& controller);
    ~ZnWin32ColorEditorDialog() override;

    // The wheel and both halves of the swatch.
    void setColor(const kyColorRGBA& color);
    // The swatch's right half.
    void setNewColor(const kyColorRGBA& color);
    void checkEyeDropperButton();
    void uncheckEyeDropperButton();
    bool isEyeDropperChecked() const { return m_eyeDropperChecked; }
    // After a reset: the palette drawn again, the wheel shown as its bar
    // says, laid out and placed.
    void resetLayout();
    void layout(int mode);
    // At the stored place, or beside the main window's client area when its
    // title bar would not be on a screen there.
    void placeWindow();
    // The palette resized by the grip: the dialog follows the pointer
    // (between its empty-palette and full-palette heights) until the button
    // is released or the capture is lost.
    void dragPaletteGrip();
    bool isDraggingGrip() const { return m_grip.active; }
    // The eyedropper tool on, or back to the brush's tool.
    void toggleEyeDropper();

    kyColorWheel* wheel() const { return m_wheel.get(); }
    kyColorSwatch* swatch() const { return m_swatch.get(); }
    ZnWinColorPaletteDibWindow* paletteWindow() const { return m_palette.get(); }
    ZnWinCollapseButton* wheelBar() const { return m_wheelBar.get(); }
    ZnWinCollapseButton* paletteBar() const { return m_paletteBar.get(); }
    // The height the palette has now: from its window's top to the bar's.
    int paletteHeight() const;
    // The dialog's height with an empty palette.
    int minimumHeight() const;

    int onInitDialog() override;
    int onClose() override;
    int onCommand(int notification, int controlId) override;
    void onMove(int x, int y) override;
    void onDestroy() override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;
    bool onAppMessage10(w32::WPARAM wParam, w32::LPARAM lParam) override;
    void beforeReset(int kind) override;

private:
    struct Frame {
        int border;   // F: the dialog frame
        int caption;  // C: the caption
    };
    Frame frame() const;
    bool wheelShownByBar() const;
    w32::SIZE eyeDropperSize() const;
    // The dialog's size for a palette of height u; the controls moved.
    w32::SIZE arrange(int u);
    void followGrip();
    void endGrip();
    static w32::LRESULT gripProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

    std::unique_ptr<kyColorWheel> m_wheel;
    std::unique_ptr<kyColorSwatch> m_swatch;
    std::unique_ptr<ZnWinColorPaletteDibWindow> m_palette;
    bool m_eyeDropperChecked = false;
    std::unique_ptr<ZnWinCollapseButton> m_wheelBar;
    std::unique_ptr<ZnWinCollapseButton> m_paletteBar;
    ZnColorEditorController& m_controller;
    kyLinear::Color3f m_color;
    // Set while the dialog is first laid out and placed: its size and place
    // change in one step.
    bool m_opening = false;
    w32::SIZE m_openingSize{};

    struct Grip {
        bool active = false;
        int left = 0, top = 0, width = 0;
        w32::POINT origin{};
        int minimum = 0, maximum = 0, barOffset = 0;
        int height = 0;
        int lastY = -1;
        w32::LONG_PTR barProc = 0;
    } m_grip;
};
