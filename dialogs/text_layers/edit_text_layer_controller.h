#pragma once
// ZnEditTextLayerController: the text defaults of new text layers as user
// preferences, the offered font sizes, the text box size of a new text layer
// and the text object of the current layer. ZnWinEditTextLayerController
// adds the installed font lists and the Edit Text Layer dialog.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "paintcore/layers/layer_text_obj.h"
#include "platform/w32/gdi/gdi_types.h"
#include "services/preferences/preference_reset_handler.h"

#include <vector>

class ZnEditTextLayerController : public kyPreferenceResetEventHandler {
public:
    // The reset kind bit that covers the text defaults.
    static constexpr int kTextResetBit = 8;
    static const char16_t* const kFontFamilyName;
    static const char16_t* const kFontSizeName;
    static const char16_t* const kColorName;
    static const char16_t* const kBoldName;
    static const char16_t* const kItalicName;
    static const char16_t* const kUnderlinedName;
    static const char16_t* const kStruckOutName;

    static ZnEditTextLayerController& instance();

    ~ZnEditTextLayerController() override;
    void beforeReset(int kind) override;
    virtual void getTextBoxSize(float& width, float& height);

    kyString::IString fontFamily() const { return *m_fontFamily; }
    void setFontFamily(const kyString::IString& family) { *m_fontFamily = family; }
    float fontSize() const { return *m_fontSize; }
    void setFontSize(float size) { *m_fontSize = size; }
    bool isBold() const { return *m_bold; }
    bool isItalic() const { return *m_italic; }
    bool isUnderlined() const { return *m_underlined; }
    bool isStruckOut() const { return *m_struckOut; }
    void setBold(bool on) { *m_bold = on; }
    void setItalic(bool on) { *m_italic = on; }
    void setUnderlined(bool on) { *m_underlined = on; }
    void setStruckOut(bool on) { *m_struckOut = on; }
    kyColorRGBA color() const { return *m_color; }
    void setColor(float r, float g, float b, float a) { m_color->set(r, g, b, a); }
    const std::vector<int>& fontSizes() const { return m_fontSizes; }

    // The current layer of the current stack; the paint core keeps its own
    // reference. Null when the layer has no text.
    void setCurrentLayerTextObj(paintcore::LayerTextObj* text);
    paintcore::LayerTextObj* currentLayerTextObj() const;

    void setTextBoxSize(float width, float height);

protected:
    explicit ZnEditTextLayerController(const kyString::IString& defaultFamily);

private:
    float m_textBoxWidth = 0, m_textBoxHeight = 0;
    kyString::IString* m_fontFamily;
    float* m_fontSize;
    bool* m_bold;
    bool* m_underlined;
    bool* m_italic;
    bool* m_struckOut;
    kyColorRGBA* m_color;
    std::vector<int> m_fontSizes;
};

class ZnWinEditTextLayerController : public ZnEditTextLayerController {
public:
    ZnWinEditTextLayerController();

    // Runs the Edit Text Layer dialog; on OK text holds the edited object
    // (the caller's reference moves to it) and true is returned.
    bool editText(paintcore::LayerTextObj*& text);

    // One name per installed family.
    const std::vector<kyString::IString>& installedFontFamilies();
    // The full names of the TrueType faces enumerated for a description,
    // "@" faces left out, each name once; enumerated once per face name and
    // character set.
    const std::vector<kyString::IString>& enumerateFonts(const w32::LOGFONTW& font);
    kyString::IString defaultFontFamily();
    kyString::IString resolveFontFamily(const kyString::IString& name);

private:
    std::vector<kyString::IString> m_fontNames;
};
