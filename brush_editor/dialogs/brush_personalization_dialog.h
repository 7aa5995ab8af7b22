#pragma once
// The "Identify Custom Brush" dialog (template 2050): the brush's own
// name, a list of icons with the three pictures of the chosen one, and the
// choice to let the texture serve as the icon. ZnWinBrushPersonalization
// Controller runs it modally over the main window and answers the
// personalisation logic's window operations on it.
#include "brush_editor/dialogs/transparent_background_image.h"
#include "brush_editor/editor/brush_personalization_controller.h"
#include "windows/dialog/win32_dialog.h"

#include <memory>

class ZnWin32BrushPersonalizationDialog;

class ZnWinBrushPersonalizationController : public ZnBrushPersonalizationController {
public:
    // The owner is the main window; without one run() answers false.
    explicit ZnWinBrushPersonalizationController(w32::HWND owner) : m_owner(owner) {}

    // True only for an end with OK: a template that is missing is no OK.
    bool run() override;
    void showHelp();

    void setNameText(const kyString::IString& text) override;
    kyString::IString readNameText() override;
    void addIconName(const kyString::IString& name) override;
    kyString::IString readSelectedIcon() override;
    void selectIcon(const kyString::IString& name) override;
    void refreshSelectedIcon() override;
    bool setPreviewNormal(const kyString::IString& imageName, const kyString::IString& toolTip) override;
    bool setPreviewOver(const kyString::IString& imageName, const kyString::IString& toolTip) override;
    bool setPreviewPressed(const kyString::IString& imageName, const kyString::IString& toolTip) override;
    void enableOk(bool on) override;
    void enableIconList(bool on) override;
    void enableTextureOption(bool on) override;
    void setTextureOptionChecked(bool on) override;

    // While run() lasts.
    ZnWin32BrushPersonalizationDialog* dialog() const { return m_dialog; }

private:
    bool setPreview(int index, const kyString::IString& imageName, const kyString::IString& toolTip);

    w32::HWND m_owner;
    ZnWin32BrushPersonalizationDialog* m_dialog = nullptr;
};

class ZnWin32BrushPersonalizationDialog : public ZnWin32Dialog {
public:
    enum Id {
        kTemplate = 2050,
        kHelp = 9,
        kNameEdit = 1000,
        kIconList = 1001,
        kPreviewNormal = 1002,
        kPreviewOver = 1003,
        kPreviewPressed = 1004,
        kTextureOption = 1005,
    };

    explicit ZnWin32BrushPersonalizationDialog(ZnWinBrushPersonalizationController* controller)
        : m_controller(controller)
    {}

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;
    void onDestroy() override;

    ZnWin32MediaTypeImage* preview(int index) const { return m_previews[index].get(); }

private:
    ZnWinBrushPersonalizationController* m_controller;
    std::unique_ptr<ZnWin32MediaTypeImage> m_previews[3];
};
