#pragma once
// The stylus responsiveness dialog: one slider for the pen pressure
// multiplier (2 at "Less", 1 at "More"), written to the live preference
// while the thumb moves, and a note on whether the brush in use reacts to
// pressure at all (the slider is disabled when it does not). At most one
// exists; closing it deletes its controller. Main thread only.

#include "windows/dialog/win32_dialog.h"

class kyBrushPresetParameters;

// What the dialog needs from the canvas and the brush tool.
class ZnPenPressureHost {
public:
    virtual ~ZnPenPressureHost() = default;
    // The brush in use, or null.
    virtual const kyBrushPresetParameters* currentBrushParameters() = 0;
    // Rebuilds the pen input's pressure curves after the multiplier changed.
    virtual void updatePressureCurves() = 0;
};

class ZnPenPressureController {
public:
    virtual ~ZnPenPressureController();
    ZnPenPressureController(const ZnPenPressureController&) = delete;
    ZnPenPressureController& operator=(const ZnPenPressureController&) = delete;

    // Creates the dialog over the owner; false without an owner window.
    virtual bool create(w32::HWND owner) = 0;
    virtual void show() = 0;
    virtual void refresh() = 0;
    virtual bool hasWindow() const = 0;

    // Whether the brush in use changes its size or opacity with pressure.
    bool isBrushPressureSensitive() const;
    bool brushWasPressureSensitive() const { return m_brushWasPressureSensitive; }
    // Refreshes the dialog when the brush's pressure sensitivity changed.
    void refreshIfChanged();

    float pressureMultiplier() const { return *m_multiplier; }
    void setPressureMultiplier(float value);

    // Slider position and multiplier: truncated, not rounded.
    static int positionFor(float multiplier);
    static float multiplierAt(int position);

    static ZnPenPressureController* instance();

protected:
    ZnPenPressureController(float* multiplier, ZnPenPressureHost& host);

private:
    float* m_multiplier;
    ZnPenPressureHost& m_host;
    bool m_brushWasPressureSensitive;
};

class ZnWinPenPressureController;

class ZnWin32PenPressureDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32PenPressureDialog(ZnWinPenPressureController& controller) : m_controller(controller) {}

    int onInitDialog() override;
    int onHScroll(int code, int position, w32::HWND control) override;
    int onClose() override;
    void refresh();

private:
    ZnWinPenPressureController& m_controller;
};

class ZnWinPenPressureController : public ZnPenPressureController {
public:
    ZnWinPenPressureController(float* multiplier, ZnPenPressureHost& host);
    ~ZnWinPenPressureController() override;

    bool create(w32::HWND owner) override;
    void show() override;
    void refresh() override { m_dialog.refresh(); }
    bool hasWindow() const override;

    ZnWin32PenPressureDialog& dialog() { return m_dialog; }

private:
    ZnWin32PenPressureDialog m_dialog;
};

// The "Stylus Responsiveness" command: makes the dialog over the owner when
// there is none, then shows it. The multiplier is the live preference.
void showPenPressureDialog(w32::HWND owner, float* multiplier, ZnPenPressureHost& host);
// After the brush in use or its parameters changed.
void refreshPenPressureDialog();
// At shutdown.
void deletePenPressureDialog();
