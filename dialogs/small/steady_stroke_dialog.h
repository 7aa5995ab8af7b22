#pragma once
// The steady stroke window: one slider that sets how strongly later brush
// strokes are smoothed, written to the live preference while the thumb
// moves. At most one window is open; closing it deletes its controller.
// Main thread only.

#include "windows/dialog/win32_dialog.h"

class ZnSteadyStrokeController {
public:
    // Clears the open controller.
    virtual ~ZnSteadyStrokeController();
    ZnSteadyStrokeController(const ZnSteadyStrokeController&) = delete;
    ZnSteadyStrokeController& operator=(const ZnSteadyStrokeController&) = delete;

    // Creates the window over the owner; false without an owner window.
    virtual bool run(w32::HWND owner) = 0;
    virtual void show() = 0;
    virtual void enableControls() = 0;
    virtual bool hasWindow() const = 0;

    // The live smoothness, 0 (none) to 1; a change is logged on the
    // "Steady Stroke" channel.
    float smoothness() const { return *m_smoothness; }
    void setSmoothness(float value);

    static ZnSteadyStrokeController* open();
    static const char* const kLogChannel;

protected:
    explicit ZnSteadyStrokeController(float* smoothness);

    static ZnSteadyStrokeController*& openSlot();

private:
    float* m_smoothness;
};

class ZnWinSteadyStrokeController;

class ZnWin32SteadyStrokeDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32SteadyStrokeDialog(ZnWinSteadyStrokeController& controller) : m_controller(controller) {}

    int onInitDialog() override;
    int onHScroll(int code, int position, w32::HWND control) override;
    int onClose() override;

private:
    ZnWinSteadyStrokeController& m_controller;
};

class ZnWinSteadyStrokeController : public ZnSteadyStrokeController {
public:
    explicit ZnWinSteadyStrokeController(float* smoothness);
    ~ZnWinSteadyStrokeController() override;

    bool run(w32::HWND owner) override;
    void show() override;
    void enableControls() override;
    bool hasWindow() const override;

    ZnWin32SteadyStrokeDialog& dialog() { return m_dialog; }

private:
    ZnWin32SteadyStrokeDialog m_dialog;
};

// Opens the window over the owner when none is open, then shows it; true
// when a window is there to show. The value is the live preference.
bool showSteadyStroke(w32::HWND owner, float* smoothness);
void destroySteadyStroke();
void enableSteadyStrokeControls();
