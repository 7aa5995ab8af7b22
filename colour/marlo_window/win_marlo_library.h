#pragma once
// The Windows side of the Marlo library: the controller bound to its
// floating dialog (template 2101), the dialog, and the child window that
// owns the library image, shows it through a DIB section and turns pen and
// mouse input into picks, presses, drags and drops. Everything the user
// sees is the rendered image; tooltips are rectangles of the dialog's
// tooltip window.
#include "colour/marlo_window/marlo_library_controller.h"
#include "colour/marlo_window/marlo_library_image.h"
#include "windows/dialog/win32_dialog.h"
#include "windows/paint_windows/dib_window.h"

#include <memory>

class ZnWinMarloLibraryController;
class ZnWin32MarloLibraryDibWindow;

class ZnWin32MarloLibraryDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2101;

    explicit ZnWin32MarloLibraryDialog(ZnWinMarloLibraryController& controller);
    ~ZnWin32MarloLibraryDialog() override;

    int onInitDialog() override;
    int onClose() override;
    int onCommand(int notification, int controlId) override;
    int onHScroll(int code, int position, w32::HWND control) override;
    void onMove(int x, int y) override;
    void onDestroy() override;
    bool onAppMessage10(w32::WPARAM wParam, w32::LPARAM lParam) override;

    // A rectangle of the image (y upwards) as a tooltip of the DIB window.
    void addImageToolTip(int x, int y, int width, int height, const kyString::IString& text);
    // The DIB window as tall as the image, the client area its size; once
    // the window was first placed.
    void fitToImage();
    // Fitted and placed in one step, before the window is first shown.
    void fitAndPlace();
    bool isPlaced() const { return m_placed; }
    // At the stored position, or beside the parent when its title bar would
    // not be on a screen there.
    void placeWindow();
    void refreshAndPlace();

    ZnWin32MarloLibraryDibWindow* dibWindow() const { return m_dibWindow.get(); }

private:
    // The window size whose client area holds the DIB window, made as tall
    // as the image.
    w32::SIZE fittedSize();
    void fitChild();
    // Where a window of the size opens.
    w32::POINT placement(const w32::SIZE& size);

    ZnWinMarloLibraryController& m_controller;
    std::unique_ptr<ZnWin32MarloLibraryDibWindow> m_dibWindow;
    w32::UINT_PTR m_nextToolId = 0;
    bool m_placed = false;
};

class ZnWin32MarloLibraryDibWindow : public ZnWin32DibWindow {
public:
    ZnWin32MarloLibraryDibWindow(ZnWin32MarloLibraryDialog& dialog, ZnWinMarloLibraryController& controller);
    ~ZnWin32MarloLibraryDibWindow() override;

    // A visible child of the dialog of the image's size; none on failure.
    static std::unique_ptr<ZnWin32MarloLibraryDibWindow> create(ZnWin32MarloLibraryDialog& dialog,
                                                                ZnWinMarloLibraryController& controller);

    void onCreated() override;
    // A DIB of the image's size and the image's own target beside it.
    void recreateSurface();
    // Renders the image and shows it.
    void paint();
    // With rebuild every panel is refilled from the model and the
    // preferences, the current colour applied again and the window fitted.
    void redraw(bool rebuild);
    void fitHeight();

    void onPenDown(const ZnPenEvent& event) override;
    void onDoubleClick(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onPenLeave() override;
    void onHover(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    bool onSetCursor() override;
    void onMouseWheel(w32::LPARAM lParam, w32::WPARAM wParam) override;

    ZnMarloLibraryImage& image() { return *m_image; }
    w32::HCURSOR dragCursor() const { return m_dragCursor; }
    w32::HCURSOR copyDragCursor() const { return m_copyDragCursor; }

private:
    void makeDragCursors();

    ZnWin32MarloLibraryDialog& m_dialog;
    ZnWinMarloLibraryController& m_controller;
    std::unique_ptr<ZnMarloLibraryImage> m_image;
    w32::HCURSOR m_dragCursor = nullptr;
    w32::HCURSOR m_copyDragCursor = nullptr;
    int m_pressX = 0, m_pressY = 0;
    // The pen moved past the drag distance since it went down.
    bool m_dragging = false;
};

class ZnWinMarloLibraryController : public ZnMarloLibraryController {
public:
    // The dialog opens over the main window (none: no window), made when it
    // is first shown.
    explicit ZnWinMarloLibraryController(w32::HWND mainWindow);
    ~ZnWinMarloLibraryController() override;

    void addToolTip(int x, int y, int width, int height, const kyString::IString& text) override;
    void clearToolTips() override;
    void destroyWindow() override;
    void show() override;
    void hide() override;
    bool isVisible() override;
    void fitWindow() override;
    void toolTipOrigin(int& x, int& y) override;
    void refresh(bool rebuild) override;
    // A colour-palette (2) or layout (16) reset shows or hides the window as
    // the preferences now say and places it again.
    void afterReset(int kind) override;

    ZnWin32MarloLibraryDialog& dialog() { return *m_dialog; }
    // Whether the window exists: it is made on its first showing, once.
    bool hasWindow() const;

    // The program's main window, which the controller made by instance()
    // opens its dialog over; set before the first instance().
    static void setMainWindow(w32::HWND window);

private:
    // Makes the window unless it exists; false when there is none to show.
    bool makeWindow();

    std::unique_ptr<ZnWin32MarloLibraryDialog> m_dialog;
    w32::HWND m_mainWindow = nullptr;
    // Made (or its making failed) once: a destroyed window stays gone.
    bool m_windowTried = false;
};
