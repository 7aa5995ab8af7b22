#pragma once
// ZnWin32Dialog: the base of the program's dialogs, made from templates
// through the resource manager. One dialog procedure turns messages into the
// virtual operations below; child dialogs hand their commands and scroll
// notifications to the parent dialog; open modeless dialogs take their
// keyboard navigation from the main loop and are disabled while any modal
// run lasts. User-interface thread only.

#include "platform/w32/controls/buttons.h"
#include "platform/w32/core/types.h"
#include "platform/w32/dialogs/property_sheets.h"

#include "foundation/strings/istring.h"

namespace Gdiplus {
class Image;
}

class ZnWin32Dialog {
public:
    ZnWin32Dialog();
    // The window must be gone before the object.
    virtual ~ZnWin32Dialog() = default;
    ZnWin32Dialog(const ZnWin32Dialog&) = delete;
    ZnWin32Dialog& operator=(const ZnWin32Dialog&) = delete;

    // The end code, or -1 when the template is missing.
    virtual w32::INT_PTR runModal(const char16_t* templateId, w32::HWND parent);
    virtual bool growBy(int dx, int dy, bool repaint);
    virtual int onClose();
    virtual int onCommand(int notification, int controlId);
    virtual void onDestroy();
    virtual int onHScroll(int code, int position, w32::HWND control);
    virtual int onInitDialog();
    virtual void onMove(int x, int y);
    virtual bool onNotify(w32::NMHDR* header, w32::LRESULT& result);
    virtual int onTimer(w32::WPARAM timerId);
    virtual int onVScroll(int code, int position, w32::HWND control);
    virtual int onDrawItem(w32::DRAWITEMSTRUCT* item);
    // kind 1 (edit) to 6 (static); answers a brush.
    virtual w32::INT_PTR onCtlColor(w32::HDC dc, w32::HWND control, int kind);
    virtual void onGetMinMaxInfo(void* minMaxInfo);
    virtual void onSize(int width, int height);
    virtual bool onAppMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    virtual bool onAppMessage10(w32::WPARAM wParam, w32::LPARAM lParam);

    bool createModeless(const char16_t* templateId, w32::HWND parent);
    bool createChild(ZnWin32Dialog* parentDialog, const char16_t* templateId);

    static ZnWin32Dialog* fromHandle(w32::HWND hwnd);
    static w32::INT_PTR dialogProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    // Counted: nested modal runs disable the modeless dialogs once and
    // enable them when the outermost run ends.
    static void disableModelessDialogs(bool disable);
    static bool isModelessDialogMessage(w32::MSG* message);

    // Items by control id.
    w32::HWND hwnd() const { return m_hwnd; }
    // The handle of a dialog that may be null.
    static w32::HWND handleOf(const ZnWin32Dialog* dialog) { return dialog ? dialog->m_hwnd : nullptr; }
    w32::HWND item(int id) const;
    w32::HWND parent() const;
    bool windowRect(w32::RECT& rect) const;
    void setTitle(const char16_t* text);
    void setItemText(int id, const char16_t* text);
    kyString::IString getItemText(int id, int limit);
    void setItemUInt(int id, unsigned value);
    int getItemInt(int id);
    // Numbers in the user's locale (its decimal separator), read and written
    // without touching the process locale.
    bool getItemFloat(int id, float& value);
    bool setItemFloat(int id, float value, int decimals);
    void setItemChecked(int id, bool checked);
    bool isItemChecked(int id);
    void checkRadioButton(int first, int last, int id);
    int firstCheckedButton(int first, int last);
    bool showItem(int id, bool hide);
    bool enableItem(int id, bool enable);
    void setSliderPos(int id, int position);
    int getSliderPos(int id);
    void setSliderRange(int id, int minimum, int maximum);
    void getSliderRange(int id, int& minimum, int& maximum);
    void clearSliderTicks(int id, bool redraw);
    void setSliderTick(int id, int position);
    // count ticks over the range, the ends left out; a minimum below 2
    // counts as 0.
    void setSliderTicks(int id, int count);
    void setSliderTicksFromMinimum(int id, int count);
    bool itemOrigin(w32::HWND window, w32::POINT& point);
    bool itemRect(w32::HWND window, w32::RECT& rect);
    void moveItemTo(w32::HWND window, int x, int y, bool redraw);
    void moveItemRect(w32::HWND window, const w32::RECT& rect, bool repaint);
    void offsetItems(int count, const int* ids, int dx, int dy, bool redraw);
    void setClientSizeCentred(int width, int height);
    // Whether the title bar, at the proposed rectangle or where it is, lies
    // on the work area, full height and at least twice as wide as high.
    bool isTitleBarOnScreen(const w32::RECT* proposed);
    bool addToolTip(const w32::RECT& rect, w32::UINT_PTR toolId, const char16_t* text, w32::HWND owner);
    // A tip over part of a picture that `window` shows, measured with y up
    // from the picture's bottom edge, `pictureHeight` pixels below its top;
    // `toolId` counts on when the tip was added.
    bool addPictureToolTip(w32::HWND window, int pictureHeight, int x, int y, int width, int height,
                           const char16_t* text, w32::UINT_PTR& toolId);
    void removeToolTip(w32::UINT_PTR toolId, w32::HWND owner);
    bool setItemToolTip(int id, const char16_t* text);
    void destroyToolTipWindow();
    void drawImageCentred(w32::DRAWITEMSTRUCT* item, Gdiplus::Image* image);

    bool isModeless() const { return m_modeless; }
    bool isChild() const { return m_child; }

protected:
    w32::HWND m_hwnd = nullptr;
    bool m_modeless = false;
    bool m_child = false;
    w32::HWND m_toolTip = nullptr;

private:
    ZnWin32Dialog* parentDialog() const;
    void setTicks(int id, int count, bool keepMinimum);
};

// Edit-field balloon tips (Windows XP and later); icon 1 info, 2 warning,
// 3 error, else none.
bool showEditBalloonTip(w32::HWND dialog, int itemId, const char16_t* title, const char16_t* text, int icon);
void hideEditBalloonTip(w32::HWND dialog, int itemId);
// Turns press-and-hold off on the window and every descendant (Tablet PC).
void setTabletPenServicePropertyTree(w32::HWND window);

// The modeless dialogs stay out of the way for the scope's lifetime, as
// while a common (file, print) dialog runs.
class ZnModelessDialogsDisabled {
public:
    ZnModelessDialogsDisabled() { ZnWin32Dialog::disableModelessDialogs(true); }
    ~ZnModelessDialogsDisabled() { ZnWin32Dialog::disableModelessDialogs(false); }
    ZnModelessDialogsDisabled(const ZnModelessDialogsDisabled&) = delete;
    ZnModelessDialogsDisabled& operator=(const ZnModelessDialogsDisabled&) = delete;
};
