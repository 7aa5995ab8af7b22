#pragma once
// The layers introduction: a small window with one picture explaining the
// layer tools, shown when the layer list is first shown while the user
// preference "Display Layers Introduction" is on. "Close" with "Don't show
// this again" checked turns the preference off. Main thread only.
#include "platform/w32/gdi/gdi_types.h"
#include "windows/dialog/win32_dialog.h"

#include <memory>

class ZnLayersIntroController {
public:
    virtual ~ZnLayersIntroController() = default;

    // The process's one introduction (a ZnWinLayersIntroController), made on
    // the first call.
    static ZnLayersIntroController& instance();

    bool shouldShow() const { return *m_showPreference; }
    // A changed value re-arms the check.
    void setShowIntroduction(bool show);
    // Cleared by the layer list when it shows, set by the preferences dialog
    // when it applies.
    bool needsCheck() const { return m_needsCheck; }
    void setNeedsCheck(bool needed) { m_needsCheck = needed; }
    // The same flag under the names the preferences page uses.
    bool willShow() const { return shouldShow(); }
    void setChanged(bool changed) { setNeedsCheck(changed); }

    virtual void show() = 0;

protected:
    ZnLayersIntroController();

private:
    bool* m_showPreference;
    bool m_needsCheck = true;
};

class ZnWinLayersIntroController;

class ZnWin32LayersIntroDialog : public ZnWin32Dialog {
public:
    static constexpr int kTemplate = 2301;
    static constexpr int kClose = 2302;
    static constexpr int kDontShow = 2303;
    static constexpr int kPicture = 2304;

    explicit ZnWin32LayersIntroDialog(ZnLayersIntroController& controller) : m_controller(controller) {}
    ~ZnWin32LayersIntroDialog() override;

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;

    // Where the window goes beside its owner: 260 from the owner's client
    // left edge, or from its right edge when "Left Handed" is on, 24 below
    // the client top (0 when the client is lower than that).
    static w32::POINT placement(const w32::RECT& ownerClient, int width, bool leftHanded);

private:
    ZnLayersIntroController& m_controller;
    w32::HBITMAP m_picture = nullptr;
};

class ZnWinLayersIntroController : public ZnLayersIntroController {
public:
    // The window is made hidden over the owner; none without an owner.
    explicit ZnWinLayersIntroController(w32::HWND owner);
    ~ZnWinLayersIntroController() override;

    void show() override;
    void hide();
    void destroyWindow();
    ZnWin32LayersIntroDialog& dialog() { return m_dialog; }

    // The owner of the window made on the first call of instance(): the
    // program's main frame sets it before.
    static void setMainWindow(w32::HWND owner);

private:
    ZnWin32LayersIntroDialog m_dialog;
};
