#pragma once
// The brush editor's parameters as the on-canvas tools change them: the
// value and range of slider index i of the applied brush, and a bracket
// around an edit during which a custom brush keeps its minimum radius and
// opacity in proportion to the maximum. The brush editor installs itself
// here when it exists; until then the meta values of the brush in use (and
// of its library preset) serve, or, for a brush without them, its radius.
//
// Indices: size 0; opacity 1 (2 for a custom brush); slant 1 for types 4
// and 7, 2 for types 16 and 17, 5 (the angle) for a custom brush.
class ZnBrushEditorParameters {
public:
    virtual ~ZnBrushEditorParameters() = default;
    virtual float parameterValue(int index) const = 0;
    // The slider's upper end; 255, the largest radius, for a custom brush's
    // indices 0 and 1.
    virtual float parameterRange(int index) const = 0;
    // The value, held to the slider's ends, becomes the brush's; notify
    // tells the windows that show the brush.
    virtual void setParameterValue(int index, float value, bool notify) = 0;
    virtual void beginProportionalEdit() {}
    virtual void endProportionalEdit() {}
};

ZnBrushEditorParameters& brushEditorParameters();
// Null gives the meta-value editor back.
void setBrushEditorParameters(ZnBrushEditorParameters* parameters);

// The largest brush radius.
constexpr float kMaximumBrushRadius = 255.0f;
