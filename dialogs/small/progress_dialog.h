#pragma once
// The modal progress window of a long task running on a worker thread: a
// bar that follows the task, Cancel to ask it to stop, the task's title as
// window title. A timer polls the task ten times a second on the program
// clock, runs one of the main thread's idle tasks per tick, and closes the
// window at the first tick after the task is done. Main thread only.

#include "windows/dialog/win32_dialog.h"

// What the window reads of a task; the task runner fills it in. Called on
// the main thread, read from a status the worker updates.
class ZnProgressSource {
public:
    virtual ~ZnProgressSource() = default;
    // Fraction done, 0 to 1.
    virtual float progress() = 0;
    virtual bool isDone() = 0;
    virtual void requestCancel() = 0;
    virtual bool isCancelRequested() = 0;
    virtual bool canCancel() = 0;
    virtual kyString::IString title() = 0;
};

class ZnProgressController {
public:
    virtual ~ZnProgressController() = default;
    ZnProgressController(const ZnProgressController&) = delete;
    ZnProgressController& operator=(const ZnProgressController&) = delete;

    // Runs the window over the owner; false without an owner window.
    virtual bool run(w32::HWND owner) = 0;
    virtual void close() = 0;
    virtual void enableCancel(bool enable) = 0;
    virtual void setProgress(float fraction) = 0;

    // Over the source; without one Cancel closes the window and the
    // questions answer no, 0 and an empty title.
    void cancel();
    bool isCancelRequested() const;
    float progress() const;
    bool isDone() const;
    bool canCancel() const;
    kyString::IString title() const;

    ZnProgressSource* source = nullptr;

    // The controller of the run in progress, or null.
    static ZnProgressController* current();

protected:
    ZnProgressController() = default;
    static ZnProgressController*& currentSlot();
    friend bool runProgressDialog(w32::HWND owner, ZnProgressSource* source);
};

class ZnWinProgressController;

class ZnWin32ProgressDialog : public ZnWin32Dialog {
public:
    static constexpr int kTimer = 9988;
    static constexpr int kTimerMilliseconds = 100;
    static constexpr int kBarRange = 1000;

    explicit ZnWin32ProgressDialog(ZnWinProgressController& controller) : m_controller(controller) {}

    int onInitDialog() override;
    int onTimer(w32::WPARAM timerId) override;
    int onCommand(int notification, int controlId) override;
    int onClose() override;

private:
    ZnWinProgressController& m_controller;
    bool m_cancelDisabled = false;
};

class ZnWinProgressController : public ZnProgressController {
public:
    ZnWinProgressController() : m_dialog(*this) {}

    bool run(w32::HWND owner) override;
    void close() override;
    void enableCancel(bool enable) override;
    void setProgress(float fraction) override;

    ZnWin32ProgressDialog& dialog() { return m_dialog; }

private:
    ZnWin32ProgressDialog m_dialog;
};

// Shows the window for the source until the task is done. Answers whether
// the window ended with a result other than 0: false without an owner
// window and after a normal end, which is always 0.
bool runProgressDialog(w32::HWND owner, ZnProgressSource* source);
