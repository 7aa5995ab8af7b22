/*
 * Carries out opacity, rename and text edits on a layer by handing the new and the former state to
 * the undoable layer commands. The opacity and text actions bring their former state with them,
 * while a rename reads it from the paint manager just before the change. Each action also turns
 * itself into a property dictionary and back, with text objects passing through the installed
 * converter as rich text.
 */
#include "actions/user/layer_actions.h"

#include "actions/core/action_properties.h"
#include "actions/undo/layer_commands.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/values/image_value.h"
#include "services/values/string_value.h"

using paintcore::LayerTextObj;
using paintcore::PaintManager;

namespace {

constexpr int kCurrentStack = -2;
constexpr std::uint32_t kTextVisibleBit = 0x80;
constexpr std::uint32_t kThumbnailVisibleBit = 0x20;

ZnTextLayerConverter* g_converter = nullptr;

// Replaces the held text object with one the caller hands over.
void hold(LayerTextObj*& field, LayerTextObj* text, bool addReference)
{
    // The new reference is taken before the old one is dropped, so passing the object already held
    // cannot destroy it in between. Without addReference the field takes over the reference the
    // caller owns.
    if (text && addReference)
        text->Ref();
    if (field)
        field->Unref();
    field = text;
}

}  // namespace

void setTextLayerConverter(ZnTextLayerConverter* converter) { g_converter = converter; }

bool ZnLayerTransparencyAction::perform()
{
    if (transparency < 0.0f || transparency > 1.0f)
        return false;
    performLayerTransparency(transparency, oldTransparency, layerIndex, nullptr, true);
    return true;
}

kyDictionary* ZnLayerTransparencyAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"transparency", transparency);
    writeNumber(*d, u"oldTransparency", oldTransparency);
    writeNumber(*d, u"layerIndex", layerIndex);
    return d;
}

void ZnLayerTransparencyAction::setProperties(const kyDictionary& d)
{
    readFloat(d, u"transparency", transparency);
    readFloat(d, u"oldTransparency", oldTransparency);
    readInt(d, u"layerIndex", layerIndex);
}

bool ZnRenameLayerAction::perform()
{
    if (!layerImage)
        return false;
    PaintManager& paint = PaintManager::Instance();
    // The position is turned into a handle because the flag and thumbnail calls take the handle,
    // while GetLayerName takes the position.
    const int handle = paint.GetLayerHandle(layerIndex, kCurrentStack);
    if (handle < 0)
        return false;
    const std::uint32_t flags = paint.GetLayerFlags(handle, kCurrentStack);
    ZnLayerLabel before;
    // Flags of 0xA0 have both bits set and show text and thumbnail; 0x80 alone shows just the
    // text.
    before.textVisible = (flags & kTextVisibleBit) != 0;
    before.thumbnailVisible = (flags & kThumbnailVisibleBit) != 0;
    if (const char* name = paint.GetLayerName(layerIndex, kCurrentStack))
        before.name = kyString::IString(name, kyString::UTF8Encoding);
    // A layer whose thumbnail was never drawn has none to give back.
    if (ilImage* thumbnail = paint.GetLayerThumbnailImage(handle, kCurrentStack)) {
        // The former thumbnail is copied so that undo does not depend on the layer's own image. A
        // copy of a different width counts as failed, and the action stops here with the layer
        // still unchanged.
        before.image = ilImageRef(new ilMBMemoryImg(thumbnail));
        if (before.image->getXsize() != thumbnail->getXsize())
            return false;
    }
    ZnLayerLabel now;
    now.textVisible = textVisible;
    now.thumbnailVisible = thumbnailVisible;
    now.name = layerText;
    now.image = layerImage;
    // Runs last, since the former label has to be read before the command replaces it.
    performRenameLayer(now, before, layerIndex);
    return true;
}

kyDictionary* ZnRenameLayerAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"textVisible", textVisible);
    writeNumber(*d, u"thumbnailVisible", thumbnailVisible);
    writeText(*d, u"layerText", layerText);
    if (layerImage) {
        // The dictionary value is built from a fresh copy, not from the image this action holds.
        ilImageRef copy(new ilMBMemoryImg(layerImage.get()));
        d->setValue(u"layerImage", new kyImageValue(copy.get()));
    }
    writeNumber(*d, u"layerIndex", layerIndex);
    return d;
}

void ZnRenameLayerAction::setProperties(const kyDictionary& d)
{
    readBool(d, u"textVisible", textVisible);
    readBool(d, u"thumbnailVisible", thumbnailVisible);
    layerText = readText(d, u"layerText");
    // A missing value or one of another type gives null from the cast and leaves layerImage as it
    // was; perform refuses if that is still empty.
    if (auto* value = dynamic_cast<kyImageValue*>(d.valueFor(u"layerImage")))
        layerImage = ilImageRef(value->image);
    readInt(d, u"layerIndex", layerIndex);
}

ZnEditTextLayerAction::ZnEditTextLayerAction(LayerTextObj* oldText, LayerTextObj* newText)
{
    hold(m_old, oldText, true);
    hold(m_new, newText, true);
}

ZnEditTextLayerAction::~ZnEditTextLayerAction()
{
    // Passing null just drops the reference held, and an empty field is left alone.
    hold(m_old, nullptr, false);
    hold(m_new, nullptr, false);
}

bool ZnEditTextLayerAction::perform()
{
    performEditTextLayer(m_old, m_new);
    return true;
}

kyDictionary* ZnEditTextLayerAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    if (g_converter) {
        // A null text object is written as an empty string, so both keys are present whenever a
        // converter is installed.
        writeText(*d, u"oldText", m_old ? g_converter->toRichText(m_old) : kyString::IString());
        writeText(*d, u"newText", m_new ? g_converter->toRichText(m_new) : kyString::IString());
    }
    return d;
}

void ZnEditTextLayerAction::setProperties(const kyDictionary& d)
{
    if (!g_converter)
        return;
    // fromRichText already returns a reference for the caller, so none is added; adding one would
    // leak the object. A null result empties the field.
    hold(m_old, g_converter->fromRichText(readText(d, u"oldText")), false);
    hold(m_new, g_converter->fromRichText(readText(d, u"newText")), false);
}
