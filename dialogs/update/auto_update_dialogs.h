#pragma once
// The automatic update's dialogs. The progress dialog (template 6200) starts
// the check, fills its bar over 40 s and stays at least 4 s, closing when
// the task is answered or, once 40 s have passed (the task then fails) or
// after Cancel, when the task has ended. The notice dialog (6300) shows the notice
// text and ends with Download (1) or Not Now (2). While a dialog runs its
// controller is the current one of its kind. The check itself is reached
// through its port.
#include "dialogs/update/update_check_port.h"
#include "foundation/core/program_clock.h"
#include "foundation/strings/istring.h"
#include "windows/dialog/win32_dialog.h"

class ZnAutoUpdateProgressController {
public:
    virtual ~ZnAutoUpdateProgressController() = default;
    virtual void run(w32::HWND parent) = 0;
    virtual void close() = 0;

    // Runs the dialog as the current one.
    void runAsCurrent(w32::HWND parent);
    static ZnAutoUpdateProgressController* current();

protected:
    static ZnAutoUpdateProgressController*& currentSlot();
};

class ZnWin32AutoUpdateProgressDialog : public ZnWin32Dialog {
public:
    ZnWin32AutoUpdateProgressDialog(ZnAutoUpdateProgressController& controller, ZnUpdateCheckPort* update)
        : m_controller(controller), m_update(update)
    {}

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onTimer(w32::WPARAM timerId) override;
    // Only Cancel ends the wait.
    int onClose() override { return 1; }

    // The bar's position after whole seconds: 40 x sqrt(seconds / 40).
    static int barPosition(std::int64_t seconds);

private:
    void stopTimer();

    ZnAutoUpdateProgressController& m_controller;
    ZnUpdateCheckPort* m_update;
    kyOS::ClockNanoseconds m_start = 0;
    bool m_cancelled = false;
    bool m_timedOut = false;
};

class ZnWinAutoUpdateProgressController : public ZnAutoUpdateProgressController {
public:
    explicit ZnWinAutoUpdateProgressController(ZnUpdateCheckPort* update) : m_dialog(*this, update) {}
    void run(w32::HWND parent) override;
    void close() override;

    ZnWin32AutoUpdateProgressDialog& dialog() { return m_dialog; }

private:
    ZnWin32AutoUpdateProgressDialog m_dialog;
};

class ZnAutoUpdateNotifyController {
public:
    explicit ZnAutoUpdateNotifyController(const kyString::IString& text) : m_text(text) {}
    virtual ~ZnAutoUpdateNotifyController() = default;
    // True when the user chose Download.
    virtual bool run(w32::HWND parent) = 0;
    virtual void close() = 0;

    bool runAsCurrent(w32::HWND parent);
    const kyString::IString& text() const { return m_text; }
    static ZnAutoUpdateNotifyController* current();

protected:
    static ZnAutoUpdateNotifyController*& currentSlot();

private:
    kyString::IString m_text;
};

class ZnWin32AutoUpdateNotifyDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32AutoUpdateNotifyDialog(ZnAutoUpdateNotifyController& controller) : m_controller(controller) {}

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onClose() override;

private:
    ZnAutoUpdateNotifyController& m_controller;
};

class ZnWinAutoUpdateNotifyController : public ZnAutoUpdateNotifyController {
public:
    explicit ZnWinAutoUpdateNotifyController(const kyString::IString& text)
        : ZnAutoUpdateNotifyController(text), m_dialog(*this)
    {}
    bool run(w32::HWND parent) override;
    void close() override;

    ZnWin32AutoUpdateNotifyDialog& dialog() { return m_dialog; }

private:
    ZnWin32AutoUpdateNotifyDialog m_dialog;
};

// Each run makes its controller, runs it as the current one and drops it.
// Without a check the progress dialog closes at its first tick.
void runAutoUpdateProgress(ZnUpdateCheckPort* update, w32::HWND parent);
bool runAutoUpdateNotice(const kyString::IString& text, w32::HWND parent);
