#pragma once
// The action playback dialog: the loop count and playback speed that Start
// Playback uses, edited in place. OK takes the typed count (signed) and the
// slider's speed (1 to 10); Cancel changes nothing.
#include "windows/dialog/win32_dialog.h"

class ZnActionsController {
public:
    virtual ~ZnActionsController() = default;
    // True when the dialog ended with OK.
    virtual bool run(w32::HWND parent) = 0;
    virtual void close(bool accepted) = 0;

    // Runs the dialog as the current one.
    bool runAsCurrent(w32::HWND parent);
    void accept(int count, float speed);
    void cancel() { close(false); }

    int loopCount = 1;
    float playbackSpeed = 1.0f;

    // The controller whose dialog runs, or null.
    static ZnActionsController* current();

protected:
    static ZnActionsController*& currentSlot();
};

class ZnWinActionsController;

class ZnWin32ActionsDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32ActionsDialog(ZnActionsController& controller) : m_controller(controller) {}

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onHScroll(int code, int position, w32::HWND control) override;
    int onClose() override;

private:
    void showSpeed(int speed);

    ZnActionsController& m_controller;
};

class ZnWinActionsController : public ZnActionsController {
public:
    ZnWinActionsController() : m_dialog(*this) {}
    bool run(w32::HWND parent) override;
    void close(bool accepted) override;

    ZnWin32ActionsDialog& dialog() { return m_dialog; }

private:
    ZnWin32ActionsDialog m_dialog;
};

// Runs the dialog over the parent window; the values change only on OK.
bool runPlaybackDialog(w32::HWND parent, int& loopCount, float& playbackSpeed);
