#pragma once
// The tool palette's Windows side: the controller that owns the floating
// dialog (template 1000, "Tools"), the dialog, and its only child window,
// which shows the palette picture through a DIB section and turns pointer
// input into hover and press. The dialog's client area is exactly the
// picture's size; tooltips are rectangles of the dialog's tooltip window.
#include "tools/palette/tool_palette_controller.h"
#include "tools/palette/tools_image.h"
#include "windows/dialog/win32_dialog.h"
#include "windows/paint_windows/dib_window.h"

#include <memory>

class ZnWinToolPaletteController;
class ZnWin32ToolsDibWindow;

class ZnWin32ToolPaletteDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 1000;

    explicit ZnWin32ToolPaletteDialog(ZnWinToolPaletteController* controller);
    ~ZnWin32ToolPaletteDialog() override;

    // Runs the template modeless over the owner; it starts hidden.
    bool create(w32::HWND owner);

    int onInitDialog() override;
    // Closing hides the palette through the recorded editor toggle.
    int onClose() override;
    void onMove(int x, int y) override;
    void onDestroy() override;
    // A rectangle of the picture (rows from the bottom) as a tooltip of the
    // tools window.
    virtual void addToolTip(int x, int y, int width, int height, const kyString::IString& text);

    void onButtonPressed(int id, bool down);
    void setButtonPressed(int id, bool down);
    void setButtonEnabled(int id, bool enabled);
    // The client area made the tools window's size, the corner kept.
    void fitToToolsWindow();
    // At the stored position, or centred below the top of the owner's
    // client area when the title bar would lie on no monitor there.
    void placeOnScreen();

    ZnWin32ToolsDibWindow* toolsWindow() const { return m_toolsWindow.get(); }

private:
    ZnWinToolPaletteController* m_controller;
    std::unique_ptr<ZnWin32ToolsDibWindow> m_toolsWindow;
    w32::UINT_PTR m_nextToolTipId = 0;
};

class ZnWin32ToolsDibWindow : public ZnWin32DibWindow {
public:
    ZnWin32ToolsDibWindow(ZnWin32ToolPaletteDialog* dialog, ZnToolPaletteController* controller);
    ~ZnWin32ToolsDibWindow() override;

    // A visible child of the dialog at (x, y), the palette's size; none on
    // failure.
    static std::unique_ptr<ZnWin32ToolsDibWindow> createToolsWindow(int x, int y, ZnWin32ToolPaletteDialog* dialog,
                                                                    ZnToolPaletteController* controller);
    // 40 pixels high, 40 per button and 1 per separator of the layout table.
    static int toolPaletteWidth();
    static int toolPaletteHeight();

    void onCreated() override;
    void onPenDown(const ZnPenEvent& event) override;
    void onPenLeave() override;
    void onHover(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;

    // Makes the buttons, presses "Free" and draws.
    void initButtons();
    // Draws the picture and shows it at once.
    void redraw();
    void setButtonPressed(int id, bool down);
    void setButtonEnabled(int id, bool enabled);

    ZnToolsImage& image() { return *m_image; }

private:
    ZnWin32ToolPaletteDialog* m_dialog;
    std::unique_ptr<ZnToolsImage> m_image;
};

class ZnWinToolPaletteController : public ZnToolPaletteController {
public:
    // The dialog is made over the main window (none: no window).
    explicit ZnWinToolPaletteController(w32::HWND mainWindow);
    ~ZnWinToolPaletteController() override;

    void show() override;
    void hide() override;
    bool isVisible() override;
    void destroyWindow() override;
    void setButtonState(int id, bool down) override;
    void setButtonEnabled(int id, bool enabled) override;
    void addToolTip(int x, int y, int width, int height, const kyString::IString& text) override;
    void removeToolTips() override;
    // Any reset: shown or hidden as the preference now says, placed again.
    void afterReset(int kind) override;

    void onButtonPressed(int id, bool down) { pressButton(id, down); }
    void onClose();

    ZnWin32ToolPaletteDialog& dialog() { return *m_dialog; }
    bool hasWindow() const;

    // The program's main window, over which instance() makes the palette;
    // set before the first instance().
    static void setMainWindow(w32::HWND window);

private:
    std::unique_ptr<ZnWin32ToolPaletteDialog> m_dialog;
};
