/*
 * Runs a modal dialog that edits a set name in place. The caller's string is held by reference: it
 * fills the edit field at the start and is overwritten on OK alone, so it must outlive the run and
 * keeps its text on Cancel. The end code passes from EndDialog() through run() to the free
 * function.
 */
#include "brush_editor/palette/brush_set_name_editor.h"

#include "platform/w32/w32.h"

#include <algorithm>

w32::RECT fullScreenArea()
{
    // The screen less the task bar: the window layer's work area.
    w32::RECT area{};
    // If the work area cannot be read, the origin stays 0 and the whole screen counts, task bar
    // included.
    if (!w32::SystemParametersInfoW(w32::SPI_GETWORKAREA, 0, &area, 0)) {
        area.right = w32::GetSystemMetrics(w32::SM_CXSCREEN);
        area.bottom = w32::GetSystemMetrics(w32::SM_CYSCREEN);
    }
    return area;
}

ZnWin32BrushSetNameEditor::ZnWin32BrushSetNameEditor(int x, int y, w32::HWND owner, kyString::IString& name)
    : m_x(x), m_y(y), m_owner(owner), m_name(name)
{}

w32::INT_PTR ZnWin32BrushSetNameEditor::run() { return runModal(w32::MAKEINTRESOURCEW(kTemplate), m_owner); }

int ZnWin32BrushSetNameEditor::onInitDialog()
{
    w32::RECT box{};
    windowRect(box);
    const w32::RECT area = fullScreenArea();
    const int right = area.right;
    const int bottom = area.bottom;
    // A dialog 300 wide asked to open at 1800 moves to 1620 when the area ends at 1920; one that
    // fits keeps its place.
    const int x = std::min(m_x, right - (box.right - box.left));
    const int y = std::min(m_y, bottom - (box.bottom - box.top));
    w32::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, w32::SWP_NOSIZE | w32::SWP_NOZORDER);
    setItemText(kNameEdit, m_name.c_str());
    return 1;
}

int ZnWin32BrushSetNameEditor::onCommand(int, int controlId)
{
    switch (controlId) {
    case w32::IDOK:
        m_name = getItemText(kNameEdit, kNameLimit);
        w32::EndDialog(m_hwnd, 1);
        return 1;
    case w32::IDCANCEL:
        w32::EndDialog(m_hwnd, 0);
        return 1;
    default:
        return 0;
    }
}

bool runBrushSetNameEditor(w32::HWND owner, kyString::IString& name, int x, int y)
{
    ZnWin32BrushSetNameEditor editor(x, y, owner, name);
    return editor.run() == 1;
}
