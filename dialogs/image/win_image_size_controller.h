#pragma once
// The Image Size dialog on this platform: ZnWinImageSizeController runs
// template 2600 over the main window and answers the model's view from it;
// ZnWin32ImageSizeDialog turns the dialog's messages into the model's
// operations.
#include "dialogs/image/image_size_controller.h"
#include "windows/dialog/win32_dialog.h"

class ZnWinImageSizeController;

class ZnWin32ImageSizeDialog : public ZnWin32Dialog {
public:
    explicit ZnWin32ImageSizeDialog(ZnWinImageSizeController* controller) : m_controller(controller) {}

    int onInitDialog() override;
    int onCommand(int notification, int controlId) override;

    // Writes a field in the unit's format without it counting as typing.
    void setEditValue(int id, float value, int unit);

private:
    void onEditChange(int field);
    void onEditKillFocus(int field);
    void onUnitSelected(int field);
    void onResampleClicked();

    ZnWinImageSizeController* m_controller;
};

class ZnWinImageSizeController : public ZnImageSizeController {
public:
    static ZnWinImageSizeController* create();

    bool run(ZnSketchWindowController* owner) override;
    void initialise() override;
    void showPixelWidth(float value, int unit) override;
    void showPixelHeight(float value, int unit) override;
    void readPixelSize(float& width, int& widthUnit, float& height, int& heightUnit) override;
    void showPixelDimensionsLabel(const kyString::IString& text) override;
    void showDocumentWidth(float value, int unit) override;
    void showDocumentHeight(float value, int unit) override;
    void readDocumentSize(float& width, int& widthUnit, float& height, int& heightUnit) override;
    void showResolution(float value, int unit) override;
    void readResolution(float& value, int& unit) override;
    void showKeepProportions(bool on) override;
    void showResample(bool on) override;
    void showPixelWidthError(const kyString::IString& title, const kyString::IString& message) override;
    void showPixelHeightError(const kyString::IString& title, const kyString::IString& message) override;
    void showDocumentWidthError(const kyString::IString& title, const kyString::IString& message) override;
    void showDocumentHeightError(const kyString::IString& title, const kyString::IString& message) override;
    void showResolutionError(const kyString::IString& title, const kyString::IString& message) override;

    ZnWin32ImageSizeDialog* dialog() const { return m_dialog; }

    bool updating = false;
    // Typed since the field last lost the focus: pixel width and height,
    // document width and height, resolution.
    bool typed[5] = {false, false, false, false, false};

private:
    void showField(int field, float value, int unit);
    ZnWin32ImageSizeDialog* m_dialog = nullptr;
};
