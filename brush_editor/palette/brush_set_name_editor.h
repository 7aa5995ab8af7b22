#pragma once
// The "Name Brush Set" dialog: asks for a brush set's name, modally, kept
// inside the full-screen area.
#include "foundation/strings/istring.h"
#include "windows/dialog/win32_dialog.h"

class ZnWin32BrushSetNameEditor : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 3000;
    static constexpr int kNameEdit = 3001;
    static constexpr int kNameLimit = 1024;

    // The dialog opens at (x, y); OK writes the edited text into name.
    ZnWin32BrushSetNameEditor(int x, int y, w32::HWND owner, kyString::IString& name);

    // The end code: 1 for OK, 0 for Cancel.
    w32::INT_PTR run();
    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;

private:
    int m_x;
    int m_y;
    w32::HWND m_owner;
    kyString::IString& m_name;
};

// The area a dialog's right and bottom edges keep within.
w32::RECT fullScreenArea();

// Runs the editor owned by owner at (x, y); true when it ended with OK.
bool runBrushSetNameEditor(w32::HWND owner, kyString::IString& name, int x, int y);
