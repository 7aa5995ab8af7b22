/*
 * Stands in for the editor's window with plain public fields, so the controller's logic runs
 * without any real controls. Calls that would change the window write to a field, and calls that
 * ask the window something read one. A test therefore sets fields such as textureIndex,
 * loadableIcons or answer first, lets the controller work, and then reads what was shown.
 * captureOn is used in both directions: tests and the controller set it, and isCaptureOn() returns
 * it.
 */
#pragma once
// A brush editor whose window is a record: every value, label and range the
// controller shows is kept by name, and the personalisation dialog answers
// from a prepared choice.
#include "brush_editor/editor/brush_editor_controller.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class RecordingEditor : public ZnBrushEditorController {
public:
    bool isCaptureOn() override { return captureOn; }
    bool attach(ZnSketchWindowController*) override { return true; }
    void showWindow() override { visible = true; }
    void hideWindow() override { visible = false; }
    bool isWindowVisible() override { return visible; }
    void destroyWindow() override {}
    void setBrushName(const kyString::IString& text) override { brushName = text.asUTF8(); }
    // The path is recorded even when loadableIcons is false, so a test can make loading fail and
    // still see which files were tried and in what order.
    bool setIcon(const kyString::IString& path) override
    {
        icons.push_back(path.asUTF8());
        return loadableIcons;
    }
    void setEditAvailable(bool on) override { editAvailable = on; }
    void redrawPreview() override { ++previewRedraws; }
    void redrawTexture() override { ++textureRedraws; }
    void layoutMetaSliders(int count) override { metaSliders = count; }
    void layoutCustomPages() override { ++customLayouts; }
    // Ranges share one map with the named sliders under keys such as "meta0", while the step goes
    // into a map of its own by index.
    void setMetaSliderRange(int index, float min, float max, float step) override
    {
        ranges["meta" + std::to_string(index)] = {min, max};
        steps[index] = step;
    }
    void setMetaSliderValue(int index, float value) override { shown["meta" + std::to_string(index)] = value; }
    void setMetaSliderLabel(int index, const kyString::IString& text) override { metaLabels[index] = text.asUTF8(); }
    // The index is dropped, so the last label set is the one kept.
    void setWetnessLabel(int, const kyString::IString& text) override { wetnessLabel = text.asUTF8(); }
// The name is turned into the key: showMaxRadius(5) stores 5 under "MaxRadius". QM_RANGE uses the
// same names, so a value and its range are found under one key.
#define QM_SHOW(name) \
    void show##name(float value) override { shown[#name] = value; }
    QM_SHOW(MaxRadius)
    QM_SHOW(MinRadius)
    QM_SHOW(MaxOpacity)
    QM_SHOW(MinOpacity)
    QM_SHOW(Squish)
    QM_SHOW(Angle)
    QM_SHOW(Spacing)
    QM_SHOW(SpacingNoise)
    QM_SHOW(OpacityJitter)
    QM_SHOW(RadiusJitter)
    QM_SHOW(HueJitter)
    QM_SHOW(SaturationJitter)
    QM_SHOW(LightnessJitter)
    QM_SHOW(RotationJitter)
    QM_SHOW(Wetness)
#undef QM_SHOW
#define QM_RANGE(name) \
    void set##name##Range(float min, float max) override { ranges[#name] = {min, max}; }
    QM_RANGE(MaxRadius)
    QM_RANGE(MinRadius)
    QM_RANGE(MaxOpacity)
    QM_RANGE(MinOpacity)
    QM_RANGE(Squish)
    QM_RANGE(Angle)
    QM_RANGE(Spacing)
    QM_RANGE(SpacingNoise)
    QM_RANGE(OpacityJitter)
    QM_RANGE(RadiusJitter)
    QM_RANGE(HueJitter)
    QM_RANGE(SaturationJitter)
    QM_RANGE(LightnessJitter)
    QM_RANGE(RotationJitter)
    QM_RANGE(Wetness)
#undef QM_RANGE
    void enableWetness(bool on) override { wetnessEnabled = on; }
    void showProfileIndex(int index) override { profileIndex = index; }
    void showRotateToStroke(bool on) override { rotateToStroke = on; }
    void showTextureType(const kyString::IString& type) override { textureType = type.asUTF8(); }
    void setCaptureOn(bool on) override { captureOn = on; }
    void showClearmixMode(bool on) override { clearmixShown = on; }
    void showColorSection(bool on) override { colorSection = on; }
    void addProfileName(const kyString::IString& text) override { profileNames.push_back(text.asUTF8()); }
    // A name already in the list is not added again, and the order of first addition is kept.
    void addTextureTypeName(const kyString::IString& text) override
    {
        for (const std::string& name : textureTypes)
            if (name == text.asUTF8())
                return;
        textureTypes.push_back(text.asUTF8());
    }
    // Leaves at once after erasing, because erase makes the iterator invalid. One removal is
    // enough since names are added only once; an unknown name changes nothing.
    void removeTextureTypeName(const kyString::IString& text) override
    {
        for (auto i = textureTypes.begin(); i != textureTypes.end(); ++i)
            if (*i == text.asUTF8()) {
                textureTypes.erase(i);
                return;
            }
    }
    int textureTypeIndex() override { return textureIndex; }
    // The incoming choice is copied to offered before it can be overwritten. A refused dialog
    // still counts in personalizations and leaves choice as it came.
    bool runPersonalization(ZnBrushPersonalization& choice) override
    {
        offered = choice;
        ++personalizations;
        if (!personalizationOK)
            return false;
        choice = answer;
        return true;
    }

    bool visible = true;
    bool captureOn = false;
    bool loadableIcons = true;
    bool editAvailable = false;
    bool wetnessEnabled = false;
    bool rotateToStroke = false;
    bool clearmixShown = false;
    bool colorSection = false;
    bool personalizationOK = true;
    int previewRedraws = 0;
    int textureRedraws = 0;
    // Stays -1 until a layout is requested, which tells "not called" apart from a layout with 0
    // sliders.
    int metaSliders = -1;
    int customLayouts = 0;
    // Also -1 until the controller shows a profile, as 0 is an index.
    int profileIndex = -1;
    int textureIndex = 0;
    int personalizations = 0;
    std::string brushName;
    std::string wetnessLabel;
    std::string textureType;
    std::vector<std::string> icons;
    std::vector<std::string> profileNames;
    std::vector<std::string> textureTypes;
    // Holds the last value per name. A name never shown is absent, but reading it with [] adds it
    // as 0.
    std::map<std::string, float> shown;
    std::map<std::string, std::pair<float, float>> ranges;
    std::map<int, float> steps;
    std::map<int, std::string> metaLabels;
    ZnBrushPersonalization offered;
    ZnBrushPersonalization answer;
};
