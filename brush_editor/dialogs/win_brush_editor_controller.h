#pragma once
// ZnWinBrushEditorController: the brush editor with its Win32 window. It
// owns the "Brush Properties" dialog, made hidden when the editor attaches
// to the main window, and answers every window operation of the editor on
// it; without a window they do nothing.
#include "brush_editor/dialogs/brush_editor_dialog.h"
#include "brush_editor/editor/brush_editor_controller.h"

#include <memory>

class ZnWinBrushEditorController : public ZnBrushEditorController {
public:
    ZnWinBrushEditorController();
    ~ZnWinBrushEditorController() override;

    // A preference reset of the palettes (bit 0) or the layout (bit 4)
    // shows or hides the window as "Brush Editor Visible" says and puts it
    // back in its place.
    void afterReset(int kind) override;

    bool isCaptureOn() override { return hasWindow() && m_dialog->isCaptureOn(); }
    // False for an owner that is no Win32 main window controller with a
    // window.
    bool attach(ZnSketchWindowController* windowController) override;
    // The same over the main window itself.
    bool attachToWindow(w32::HWND mainWindow);
    void showWindow() override;
    void hideWindow() override;
    bool isWindowVisible() override;
    void destroyWindow() override;
    void setBrushName(const kyString::IString& text) override;
    bool setIcon(const kyString::IString& path) override;
    void setEditAvailable(bool on) override;
    void redrawPreview() override;
    void redrawTexture() override;
    void layoutMetaSliders(int count) override;
    void layoutCustomPages() override;
    void setMetaSliderRange(int index, float min, float max, float step) override;
    void setMetaSliderValue(int index, float value) override;
    void setMetaSliderLabel(int index, const kyString::IString& text) override;
    void setWetnessLabel(int index, const kyString::IString& text) override;
    void showMaxRadius(float value) override { show(ZnBrushValueField::MaxRadius, value); }
    void showMinRadius(float value) override { show(ZnBrushValueField::MinRadius, value); }
    void showMaxOpacity(float value) override { show(ZnBrushValueField::MaxOpacity, value); }
    void showMinOpacity(float value) override { show(ZnBrushValueField::MinOpacity, value); }
    void showSquish(float value) override { show(ZnBrushValueField::Squish, value); }
    void showAngle(float value) override { show(ZnBrushValueField::Angle, value); }
    void showSpacing(float value) override { show(ZnBrushValueField::Spacing, value); }
    void showSpacingNoise(float value) override { show(ZnBrushValueField::SpacingNoise, value); }
    void showOpacityJitter(float value) override { show(ZnBrushValueField::OpacityJitter, value); }
    void showRadiusJitter(float value) override { show(ZnBrushValueField::RadiusJitter, value); }
    void showHueJitter(float value) override { show(ZnBrushValueField::HueJitter, value); }
    void showSaturationJitter(float value) override { show(ZnBrushValueField::SaturationJitter, value); }
    void showLightnessJitter(float value) override { show(ZnBrushValueField::LightnessJitter, value); }
    void showRotationJitter(float value) override { show(ZnBrushValueField::RotationJitter, value); }
    void enableWetness(bool on) override;
    void showWetness(float value) override { show(ZnBrushValueField::Wetness, value); }
    void showProfileIndex(int index) override;
    void showRotateToStroke(bool on) override;
    void showTextureType(const kyString::IString& type) override;
    void setCaptureOn(bool on) override;
    void showClearmixMode(bool on) override;
    void setMaxRadiusRange(float min, float max) override { range(ZnBrushValueField::MaxRadius, min, max); }
    void setMinRadiusRange(float min, float max) override { range(ZnBrushValueField::MinRadius, min, max); }
    void setMaxOpacityRange(float min, float max) override { range(ZnBrushValueField::MaxOpacity, min, max); }
    void setMinOpacityRange(float min, float max) override { range(ZnBrushValueField::MinOpacity, min, max); }
    void setSquishRange(float min, float max) override { range(ZnBrushValueField::Squish, min, max); }
    void setAngleRange(float min, float max) override { range(ZnBrushValueField::Angle, min, max); }
    void setSpacingRange(float min, float max) override { range(ZnBrushValueField::Spacing, min, max); }
    void setSpacingNoiseRange(float min, float max) override { range(ZnBrushValueField::SpacingNoise, min, max); }
    void setOpacityJitterRange(float min, float max) override { range(ZnBrushValueField::OpacityJitter, min, max); }
    void setRadiusJitterRange(float min, float max) override { range(ZnBrushValueField::RadiusJitter, min, max); }
    void setHueJitterRange(float min, float max) override { range(ZnBrushValueField::HueJitter, min, max); }
    void setSaturationJitterRange(float min, float max) override
    {
        range(ZnBrushValueField::SaturationJitter, min, max);
    }
    void setLightnessJitterRange(float min, float max) override { range(ZnBrushValueField::LightnessJitter, min, max); }
    void showColorSection(bool on) override;
    void setRotationJitterRange(float min, float max) override { range(ZnBrushValueField::RotationJitter, min, max); }
    void setWetnessRange(float min, float max) override { range(ZnBrushValueField::Wetness, min, max); }
    void addProfileName(const kyString::IString& text) override;
    void addTextureTypeName(const kyString::IString& text) override;
    void removeTextureTypeName(const kyString::IString& text) override;
    int textureTypeIndex() override;
    // The "Identify Custom Brush" dialog over the main window.
    bool runPersonalization(ZnBrushPersonalization& choice) override;

    ZnWin32BrushEditorDialog* dialog() const { return m_dialog.get(); }

private:
    bool hasWindow() const { return m_dialog && m_dialog->hwnd(); }
    void show(ZnBrushValueField field, float value);
    void range(ZnBrushValueField field, float min, float max);

    std::unique_ptr<ZnWin32BrushEditorDialog> m_dialog;
    w32::HWND m_mainWindow = nullptr;
};
