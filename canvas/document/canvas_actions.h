#pragma once
// The actions that change the canvas as a whole: its size (with an anchor),
// its growth at the bottom, its scale with a new resolution, flips, quarter
// turns and the colour adjustments of the current layer. Each checks its
// numbers and hands the work to the canvas operations, which open the
// undo group. A refused action answers false and shows nothing.
#include "services/actions/action.h"

class ZnCanvasSizeAction : public kyAction {
public:
    // The side a canvas may take.
    static constexpr int kSmallestSide = 16;
    static constexpr int kLargestSide = 30000;

    ZnCanvasSizeAction() = default;
    // anchorX, anchorY: negative keeps the low edge, 0 the centre, positive
    // the high edge.
    ZnCanvasSizeAction(int width, int height, int anchorX, int anchorY)
        : width(width), height(height), anchorX(anchorX), anchorY(anchorY)
    {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "CanvasSize"; }

    int width = 0;
    int height = 0;
    int anchorX = 0;
    int anchorY = 0;
};

class ZnGrowCanvasAction : public kyAction {
public:
    // dy 0 grows by 0.6 of the view's height and keeps that number; a
    // negative dy is refused.
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "GrowCanvas"; }

    int dy = 0;
};

class ZnImageSizeAction : public kyAction {
public:
    ZnImageSizeAction() = default;
    ZnImageSizeAction(int width, int height, float resolution, int resolutionUnit)
        : width(width), height(height), resolution(resolution), resolutionUnit(resolutionUnit)
    {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "ImageSize"; }

    int width = 0;
    int height = 0;
    float resolution = 0.0f;
    int resolutionUnit = 0;
};

class ZnFlipAction : public kyAction {
public:
    ZnFlipAction() = default;
    ZnFlipAction(bool flipVertical, bool flipLayerOnly) : flipVertical(flipVertical), flipLayerOnly(flipLayerOnly) {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "FlipCanvas"; }

    bool flipVertical = true;
    bool flipLayerOnly = false;
};

class ZnRotateAction : public kyAction {
public:
    ZnRotateAction() = default;
    explicit ZnRotateAction(bool rotateRight) : rotateRight(rotateRight) {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "RotateCanvas"; }

    bool rotateRight = true;
};

class ZnImageColorAction : public kyAction {
public:
    ZnImageColorAction() = default;
    // Type 0 brightness and contrast, 1 hue, saturation and lightness, 2
    // colour balance, 3 grayscale, 4 invert.
    ZnImageColorAction(int type, float parm1, float parm2, float parm3, bool parm4)
        : type(type), parm1(parm1), parm2(parm2), parm3(parm3), parm4(parm4)
    {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "ImageColor"; }

    int type = 0;
    float parm1 = 0.0f;
    float parm2 = 0.0f;
    float parm3 = 0.0f;
    bool parm4 = false;
};
