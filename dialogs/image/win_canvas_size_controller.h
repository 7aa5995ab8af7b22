#pragma once
// The Canvas Size dialog on this platform: ZnWinCanvasSizeController runs
// template 2500 over the main window and answers the model's view from it;
// ZnWin32CanvasSizeDialog turns the dialog's messages into the model's
// operations and draws the anchor grid's arrows.
#include "dialogs/image/canvas_size_controller.h"
#include "windows/dialog/win32_dialog.h"

#include <array>

namespace Gdiplus {
class Bitmap;
}

class ZnWinCanvasSizeController;

class ZnWin32CanvasSizeDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32CanvasSizeDialog(ZnWinCanvasSizeController* controller);
    ~ZnWin32CanvasSizeDialog() override;

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;

    // Writes a field in the unit's format without it counting as typing.
    void setEditValue(int id, float value, int unit);

private:
    void onEditChange(int id);
    void onEditKillFocus(int id);
    void onUnitSelected(int id);
    void onAnchorClicked(int id);
    int arrowCodeAt(int index) const;

    ZnWinCanvasSizeController* m_controller;
    // Indexed by arrow code; 0 and 5 stay empty.
    std::array<Gdiplus::Bitmap*, 10> m_arrows{};
};

class ZnWinCanvasSizeController : public ZnCanvasSizeController {
public:
    static ZnWinCanvasSizeController* create();

    // Only over the platform's main window controller.
    bool run(ZnSketchWindowController* owner) override;
    void initialise() override;
    void showCurrentSize(const kyString::IString& width, const kyString::IString& height,
                         const kyString::IString& memory) override;
    void showNewSize(float width, int widthUnit, float height, int heightUnit) override;
    void readNewSize(float& width, int& widthUnit, float& height, int& heightUnit) override;
    void showNewMemory(const kyString::IString& text) override;
    void showAnchorArrows(const int codes[9]) override;
    void showWidthError(const kyString::IString& title, const kyString::IString& message) override;
    void showHeightError(const kyString::IString& title, const kyString::IString& message) override;

    ZnWin32CanvasSizeDialog* dialog() const { return m_dialog; }

    bool updating = false;
    bool widthTyped = false;
    bool heightTyped = false;
    std::array<int, 9> arrowCodes{5, 5, 5, 5, 5, 5, 5, 5, 5};

private:
    ZnWin32CanvasSizeDialog* m_dialog = nullptr;
};
