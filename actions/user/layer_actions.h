#pragma once
// The actions that change one layer's properties: its opacity, its name
// and thumbnail with their visibility bits, and a text layer's text.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"
#include "services/actions/action.h"

namespace paintcore {
class LayerTextObj;
}

class ZnLayerTransparencyAction : public kyAction {
public:
    ZnLayerTransparencyAction() = default;
    ZnLayerTransparencyAction(float transparency, float oldTransparency, int layerIndex)
        : transparency(transparency), oldTransparency(oldTransparency), layerIndex(layerIndex)
    {}
    // Refused outside 0..1 (a factory-made action without properties).
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "LayerTransparency"; }

    float transparency = -1.0f;
    float oldTransparency = -1.0f;
    int layerIndex = 0;
};

class ZnRenameLayerAction : public kyAction {
public:
    ZnRenameLayerAction() = default;
    ZnRenameLayerAction(bool textVisible, bool thumbnailVisible, const kyString::IString& layerText,
                        ilImage* layerImage, int layerIndex)
        : textVisible(textVisible),
          thumbnailVisible(thumbnailVisible),
          layerText(layerText),
          layerImage(layerImage),
          layerIndex(layerIndex)
    {}
    // Refused without an image, for a position without a layer, or when
    // the layer's thumbnail cannot be copied for the undo.
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "RenameLayer"; }

    bool textVisible = false;
    bool thumbnailVisible = false;
    kyString::IString layerText;
    ilImageRef layerImage;
    int layerIndex = -1;
};

// How a text layer's content travels in a recording: as rich text, made
// and read by the text layer editor, which installs itself.
class ZnTextLayerConverter {
public:
    virtual ~ZnTextLayerConverter() = default;
    virtual kyString::IString toRichText(paintcore::LayerTextObj* text) = 0;
    // A new text object with one reference for the caller, or null.
    virtual paintcore::LayerTextObj* fromRichText(const kyString::IString& text) = 0;
};
void setTextLayerConverter(ZnTextLayerConverter* converter);

class ZnEditTextLayerAction : public kyAction {
public:
    ZnEditTextLayerAction() = default;
    // Both are held for the action's life.
    ZnEditTextLayerAction(paintcore::LayerTextObj* oldText, paintcore::LayerTextObj* newText);
    ~ZnEditTextLayerAction() override;
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "EditTextLayer"; }

    paintcore::LayerTextObj* oldText() const { return m_old; }
    paintcore::LayerTextObj* newText() const { return m_new; }

private:
    paintcore::LayerTextObj* m_old = nullptr;
    paintcore::LayerTextObj* m_new = nullptr;
};
