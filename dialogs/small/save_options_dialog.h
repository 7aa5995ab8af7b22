#pragma once
// The JPEG options asked for before a JPEG save: quality 0 to 100 through a
// number, five named steps and a slider. OK hands the quality to the image
// file manager for the next save; Cancel abandons the save. Other formats
// go on without a dialog. Every run first clears a quality left from
// before, so no later save carries it. Main thread only.

#include "windows/dialog/win32_dialog.h"

class ZnSaveOptionController {
public:
    virtual ~ZnSaveOptionController() = default;
    ZnSaveOptionController(const ZnSaveOptionController&) = delete;
    ZnSaveOptionController& operator=(const ZnSaveOptionController&) = delete;

    // False when the save is to be abandoned (Cancel, or no window to show
    // the dialog over); a null parent means the owner's window.
    virtual bool run(const kyString::IString& formatName, w32::HWND parent) = 0;
    // The format name is "JPEG", case aside.
    virtual bool isJpeg(const kyString::IString& formatName) const = 0;

    w32::HWND owner() const { return m_owner; }
    int* iosResolution() const { return m_iosResolution; }

protected:
    // The live "Save for iOS Resolution" value, registered by its owner.
    ZnSaveOptionController(w32::HWND owner, int* iosResolution) : m_owner(owner), m_iosResolution(iosResolution) {}

private:
    w32::HWND m_owner;
    int* m_iosResolution;
};

class ZnWin32SaveOptionsDialog : public ZnWin32Dialog {
public:
    // The step names from "Least" to "Best".
    static const char16_t* const kQualitySteps[5];

    // Clears the manager's quality, then asks for one when the format is
    // JPEG; true when the save goes on.
    bool runOptions(w32::HWND parent);

    kyString::IString formatName;
    int quality = 75;

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onHScroll(int code, int position, w32::HWND control) override;

    // 0 for 0, then one step per 25 ("Low" 1-25 ... "Best" 76-100).
    static int stepFor(int quality);

private:
    void showQuality();
    void takeTypedQuality();
};

class ZnWinSaveOptionController : public ZnSaveOptionController {
public:
    ZnWinSaveOptionController(w32::HWND owner, int* iosResolution) : ZnSaveOptionController(owner, iosResolution) {}

    bool run(const kyString::IString& formatName, w32::HWND parent) override;
    bool isJpeg(const kyString::IString& formatName) const override;

    ZnWin32SaveOptionsDialog& dialog() { return m_dialog; }

private:
    // Keeps the quality between saves of the same controller.
    ZnWin32SaveOptionsDialog m_dialog;
};

// The caller owns the controller.
ZnSaveOptionController* newSaveOptionController(w32::HWND owner, int* iosResolution);
