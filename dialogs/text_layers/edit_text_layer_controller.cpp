/*
 * Keeps the text settings for text layers as named user preferences and passes text objects to and
 * from the current layer. One controller serves the whole program and registers itself as a
 * handler of preference resets, so a reset of the text group reaches its preferences by name. The
 * size of the text box is held apart, as plain members.
 */
#include "dialogs/text_layers/edit_text_layer_controller.h"

#include "paintcore/manager/paint_manager.h"
#include "services/preferences/user_preference.h"

namespace {

using StringPreference = kyUserPreferenceOf<kyStringPreferenceTraits>;
using FloatPreference = kyUserPreferenceOf<kyFloatPreferenceTraits>;
using BoolPreference = kyUserPreferenceOf<kyBoolPreferenceTraits>;
using ColorPreference = kyUserPreferenceOf<kyColorPreferenceTraits>;

}  // namespace

// These strings identify the preferences both when they are registered and when they are reset, so
// a changed string names a different preference.
const char16_t* const ZnEditTextLayerController::kFontFamilyName = u"Text Layer Font Family";
const char16_t* const ZnEditTextLayerController::kFontSizeName = u"Text Layer Font Size";
const char16_t* const ZnEditTextLayerController::kColorName = u"Text Layer Color";
const char16_t* const ZnEditTextLayerController::kBoldName = u"Text Layer Font Is Bold";
const char16_t* const ZnEditTextLayerController::kItalicName = u"Text Layer Font Is Italic";
const char16_t* const ZnEditTextLayerController::kUnderlinedName = u"Text Layer Font Is Underlined";
const char16_t* const ZnEditTextLayerController::kStruckOutName = u"Text Layer Font Is Struck Out";

ZnEditTextLayerController& ZnEditTextLayerController::instance()
{
    // Lives to the end of the program, registered for preference resets.
    static ZnEditTextLayerController* controller = new ZnWinEditTextLayerController;
    return *controller;
}

// The default family comes from the derived class; the other defaults are set here: 36 points,
// plain style and opaque black. They apply when a preference is first registered. The size list is
// ascending and contains the default 36.
ZnEditTextLayerController::ZnEditTextLayerController(const kyString::IString& defaultFamily)
    : m_fontFamily(StringPreference::registerOrGet(kFontFamilyName, defaultFamily)),
      m_fontSize(FloatPreference::registerOrGet(kFontSizeName, 36.0f)),
      m_bold(BoolPreference::registerOrGet(kBoldName, false)),
      m_underlined(BoolPreference::registerOrGet(kUnderlinedName, false)),
      m_italic(BoolPreference::registerOrGet(kItalicName, false)),
      m_struckOut(BoolPreference::registerOrGet(kStruckOutName, false)),
      m_color(ColorPreference::registerOrGet(kColorName, kyColorRGBA(0, 0, 0, 1))),
      m_fontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 96, 144, 288}
{
    // Comes last, when the members are set, so a reset cannot meet a half-built controller.
    registerHandler(this);
}

ZnEditTextLayerController::~ZnEditTextLayerController() { unregisterHandler(this); }

void ZnEditTextLayerController::beforeReset(int kind)
{
    // The kind is a set of bits, so a reset covering several groups is handled too, as long as the
    // text bit is among them.
    if (!(kind & kTextResetBit))
        return;
    // Has to name each preference the constructor registers; one added there but not here would
    // survive a text reset. The text box size is not touched.
    for (const char16_t* name :
         {kFontFamilyName, kFontSizeName, kColorName, kBoldName, kItalicName, kUnderlinedName, kStruckOutName})
        kyUserPreference::resetByName(name);
}

void ZnEditTextLayerController::getTextBoxSize(float& width, float& height)
{
    width = m_textBoxWidth;
    height = m_textBoxHeight;
}

void ZnEditTextLayerController::setTextBoxSize(float width, float height)
{
    m_textBoxWidth = width;
    m_textBoxHeight = height;
}

void ZnEditTextLayerController::setCurrentLayerTextObj(paintcore::LayerTextObj* text)
{
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    // The position counts within a stack, so the same stack index must be used for both the
    // position and the handle.
    const int stack = manager.GetCurrentStackIndex();
    manager.SetLayerTextObj(text, manager.GetLayerHandle(manager.GetCurrentLayerPosition(stack), stack));
}

// Looks the layer up anew on each call, by the same steps as the setter. If the current layer
// changes between a set and a get, the two refer to different layers.
paintcore::LayerTextObj* ZnEditTextLayerController::currentLayerTextObj() const
{
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    const int stack = manager.GetCurrentStackIndex();
    return manager.GetLayerTextObj(manager.GetLayerHandle(manager.GetCurrentLayerPosition(stack), stack));
}
