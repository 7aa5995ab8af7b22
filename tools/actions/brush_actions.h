#pragma once
// The actions that change what the pen paints with: another brush
// ("ChangeBrush"), the brush before it ("LastBrush") and the eraser of the
// pen's other end ("FlipBrush").
#include "services/actions/action.h"

#include <functional>

class ZnChangeBrushAction : public kyAction {
public:
    ZnChangeBrushAction() = default;
    explicit ZnChangeBrushAction(int brushType) : brushType(brushType) {}
    // Refused (false) while the brush editor captures a stamp, with its
    // warning even during playback.
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "ChangeBrush"; }

    int brushType = -1;  // a brush command id
};

class ZnLastBrushAction : public kyAction {
public:
    ZnLastBrushAction() = default;
    explicit ZnLastBrushAction(bool toggleBrush) : toggleBrush(toggleBrush) {}
    // With toggleBrush, back to the brush before (refused without the brush
    // tool); either way the windows that show the brush are brought up to date.
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "LastBrush"; }

    bool toggleBrush = false;
};

class ZnFlipBrushAction : public kyAction {
public:
    ZnFlipBrushAction() = default;
    explicit ZnFlipBrushAction(bool flipToEraser) : flipToEraser(flipToEraser) {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "FlipBrush"; }

    bool flipToEraser = false;
};

// The windows beyond the brush editor and pane that show the brush and that
// these actions bring up to date (the pen pressure dialog when it is open).
void setBrushWindowsRefresh(std::function<void()> refresh);
