/*
 * Turns a change of one layer's opacity, label or text into an action that can be performed, saved
 * to a property dictionary and read back. The opacity and label actions check their values first;
 * the label action also reads the layer's present state, which undo needs. Each perform() then
 * passes the old and new state to an operation that runs the undoable command. Plain fields are
 * listed once for saving and loading alike, while the image and the text objects are converted
 * separately.
 */
#include "actions/undo/layer_actions.h"

#include "actions/core/action_factory.h"
#include "actions/core/action_properties.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/actions/action_registry.h"
#include "services/values/image_value.h"
#include "windows/drawing/rtf_text_converter.h"

using paintcore::LayerTextObj;
using paintcore::PaintManager;

namespace {

constexpr int kCurrentStack = -2;
constexpr std::uint32_t kTextVisibleBit = 0x80;
constexpr std::uint32_t kThumbnailVisibleBit = 0x20;

// A memory copy of the image, or null for none.
ilImage* memoryCopy(ilImage* image) { return image ? new ilMBMemoryImg(image) : nullptr; }

// Puts a text object in a slot that owns one reference; null on either side is allowed. The new
// object is retained before the old one is released: if both are the same object with a count of
// 1, it goes to 2 and back to 1, where the other order would reach 0 and destroy it.
void hold(LayerTextObj*& slot, LayerTextObj* text)
{
    if (text)
        text->Ref();
    if (slot)
        slot->Unref();
    slot = text;
}

void writeTextObj(kyDictionary& properties, const char16_t* key, const LayerTextObj* text)
{
    // A null text is written as an empty string, which readTextObj() turns back into null.
    writeText(properties, key, text ? RtfTextConverter::instance().textObjToRtf(*text) : kyString::IString());
}

// A new text object read from the RTF under the key (its reference is the
// caller's), or null when the key is missing or empty.
LayerTextObj* readTextObj(const kyDictionary& properties, const char16_t* key)
{
    const kyString::IString rtf = readText(properties, key);
    if (rtf.length() == 0)
        return nullptr;
    return RtfTextConverter::instance().rtfToTextObj(rtf);
}

}  // namespace

ZnLayerTransparencyAction::ZnLayerTransparencyAction(float transparency, float oldTransparency, int layerIndex)
    : transparency(transparency), oldTransparency(oldTransparency), layerIndex(layerIndex)
{}

bool ZnLayerTransparencyAction::perform()
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(transparency >= 0.0f && transparency <= 1.0f))
        return false;
    performLayerTransparency(transparency, oldTransparency, layerIndex, nullptr, true);
    return true;
}

// Used for writing and for reading, so the keys cannot drift apart. The auto& binds to a const
// action when saving and to a changeable one when loading.
constexpr auto kLayerTransparencyFields = [](auto& a, auto visit) {
    visit(u"transparency", a.transparency);
    visit(u"oldTransparency", a.oldTransparency);
    visit(u"layerIndex", a.layerIndex);
};

kyDictionary* ZnLayerTransparencyAction::properties() const { return writeFields(*this, kLayerTransparencyFields); }

void ZnLayerTransparencyAction::setProperties(const kyDictionary& p)
{
    kyAction::setProperties(p);
    readFields(p, *this, kLayerTransparencyFields);
}

ZnRenameLayerAction::ZnRenameLayerAction(bool textVisible, bool thumbnailVisible, const kyString::IString& layerText,
                                         ilImage* layerImage, int layerIndex)
    : textVisible(textVisible),
      thumbnailVisible(thumbnailVisible),
      layerText(layerText),
      layerImage(layerImage),
      layerIndex(layerIndex)
{}

bool ZnRenameLayerAction::perform()
{
    // The checks run before anything is read or changed, so a refused rename leaves the layer and
    // the undo history alone.
    if (!layerImage)
        return false;
    PaintManager& paint = PaintManager::Instance();
    if (layerIndex == -1)
        return false;
    const int handle = paint.GetLayerHandle(layerIndex, kCurrentStack);
    if (handle == -1)
        return false;
    const std::uint32_t flags = paint.GetLayerFlags(handle, kCurrentStack);
    // The old label must be gathered now, because performing the command overwrites it. Flag bits
    // become two booleans, so flags of 0xA0 give both true and 0x80 only the text.
    ZnLayerLabel before;
    before.textVisible = (flags & kTextVisibleBit) != 0;
    before.thumbnailVisible = (flags & kThumbnailVisibleBit) != 0;
    // A layer without a name leaves the old name at its default.
    if (const char* name = paint.GetLayerName(layerIndex, kCurrentStack))
        before.name = kyString::IString(name, kyString::UTF8Encoding);
    // A copy of the pixels, so the picture kept for undo does not depend on the layer's own
    // thumbnail image.
    before.image = memoryCopy(paint.GetLayerThumbnailImage(handle, kCurrentStack));
    const ZnLayerLabel now{textVisible, thumbnailVisible, layerText, layerImage};
    performRenameLayer(now, before, layerIndex);
    return true;
}

constexpr auto kRenameLayerFields = [](auto& a, auto visit) {
    visit(u"textVisible", a.textVisible);
    visit(u"thumbnailVisible", a.thumbnailVisible);
    visit(u"layerText", a.layerText);
    visit(u"layerIndex", a.layerIndex);
};

kyDictionary* ZnRenameLayerAction::properties() const
{
    kyDictionary* p = writeFields(*this, kRenameLayerFields);
    // The image is not in the field list because it needs its own value type, so it is added here
    // under its own key.
    p->setValue(u"layerImage", new kyImageValue(memoryCopy(layerImage.get())));
    return p;
}

void ZnRenameLayerAction::setProperties(const kyDictionary& p)
{
    kyAction::setProperties(p);
    readFields(p, *this, kRenameLayerFields);
    // A missing key or a value of another kind makes the cast null, and the action keeps the image
    // it had.
    if (auto* value = dynamic_cast<kyImageValue*>(p.valueFor(u"layerImage")))
        layerImage = value->image;
}

ZnEditTextLayerAction::ZnEditTextLayerAction(LayerTextObj* oldText, LayerTextObj* newText)
{
    hold(m_oldText, oldText);
    hold(m_newText, newText);
}

ZnEditTextLayerAction::~ZnEditTextLayerAction()
{
    // Holding null releases what the slot owned, and does nothing for an empty slot.
    hold(m_oldText, nullptr);
    hold(m_newText, nullptr);
}

bool ZnEditTextLayerAction::perform()
{
    performEditTextLayer(m_oldText, m_newText);
    return true;
}

kyDictionary* ZnEditTextLayerAction::properties() const
{
    kyDictionary* properties = newPropertyDictionary();
    writeTextObj(*properties, u"oldText", m_oldText);
    writeTextObj(*properties, u"newText", m_newText);
    return properties;
}

void ZnEditTextLayerAction::setProperties(const kyDictionary& properties)
{
    kyAction::setProperties(properties);
    for (auto [key, slot] : {std::pair{u"oldText", &m_oldText}, std::pair{u"newText", &m_newText}}) {
        LayerTextObj* read = readTextObj(properties, key);
        // The object read arrives with a reference that belongs to this function. hold() adds the
        // slot's own, so the count goes from 1 to 2, and the Unref() below brings it back to 1. A
        // missing text empties the slot.
        hold(*slot, read);
        if (read)
            read->Unref();
    }
}

void registerLayerActions()
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    // These names must match each class's typeName(), so that a saved action finds its factory
    // again.
    registry.registerAction("EditTextLayer", createAction<ZnEditTextLayerAction>);
    registry.registerAction("LayerTransparency", createAction<ZnLayerTransparencyAction>);
    registry.registerAction("RenameLayer", createAction<ZnRenameLayerAction>);
}
