/*
 * Translates between a paint-core layer stack and the document record that file readers and
 * writers share. Export walks the stack from the top down and copies each layer, with its text
 * object, into a record. Import clears the stack, adds the records from last to first and gives
 * each new layer its properties through applyRecord. Both directions turn a layer position p of n
 * into n - p + 1, because the two sides count from opposite ends. Stacks are named by index and
 * looked up in the one PaintManager on each call.
 */
#include "fileformats/paintcore_binding/paint_core_binding.h"

#include "fileformats/document/layered_document.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/ops/layer_blend_modes.h"

#include <cstring>
#include <vector>

using paintcore::Layer;
using paintcore::LayerStack;
using paintcore::LayerTextObj;
using paintcore::LayerTextStyle;
using paintcore::PaintManager;

namespace {

LayerStack* stackAt(int index) { return PaintManager::Instance().ResolveLayerStack(index); }

// Copies one byte per fill component, at most four. With fewer components the remaining bytes stay
// zero: a fill of 10, 20, 30 gives the bytes 10, 20, 30, 0.
std::uint32_t fillWordOf(ilImage* image)
{
    // Paint-core words are four bytes in memory order.
    std::uint32_t word = 0;
    const ilPixel& fill = image->getFillValue();
    std::memcpy(&word, fill.getData(), fill.getCount() >= 4 ? 4 : std::size_t(fill.getCount()));
    return word;
}

// Red is the low byte and alpha the high one: 0x80402010 gives red 16/255, green 32/255, blue
// 64/255 and alpha 128/255. textOfRecord uses it to undo the toPackedRGBA of recordOfText.
kyColorRGBA unpackColor(std::uint32_t packed)
{
    return kyColorRGBA(float(packed & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
                       float((packed >> 16) & 0xFF) / 255.0f, float(packed >> 24) / 255.0f);
}

kyTextObjectRecord recordOfText(const LayerTextObj& text)
{
    kyTextObjectRecord record;
    for (int i = 0; i < text.GetRunCount(); ++i) {
        const LayerTextStyle* style = text.GetRunStyle(i);
        kyTextRunRecord run;
        // A null run text becomes an empty string, since a std::string cannot be assigned from
        // null.
        run.text = text.GetRunText(i) ? text.GetRunText(i) : "";
        run.fontName = style->fontName;
        run.fontSize = style->fontSize;
        style->color.toPackedRGBA(&run.color);
        std::memcpy(run.styleFlags, style->styleFlags, sizeof run.styleFlags);
        run.styleValue = style->styleValue;
        record.runs.push_back(run);
    }
    text.GetScale(&record.scaleX, &record.scaleY);
    record.angle = text.GetAngle();
    text.GetPosition(&record.positionX, &record.positionY);
    text.GetExtent(&record.extentWidth, &record.extentHeight);
    return record;
}

// Returns a newly allocated object, which applyRecord hands straight to the layer. For a record
// without runs the count is 0 and the array pointers may be null.
LayerTextObj* textOfRecord(const kyTextObjectRecord& record)
{
    std::vector<const char*> texts;
    std::vector<LayerTextStyle> styles(record.runs.size());
    for (std::size_t i = 0; i < record.runs.size(); ++i) {
        const kyTextRunRecord& run = record.runs[i];
        // These pointers lead into the record's own strings, so the record must stay unchanged
        // until the constructor below has run.
        texts.push_back(run.text.c_str());
        styles[i].SetFontName(run.fontName.c_str());
        styles[i].fontSize = run.fontSize;
        styles[i].color = unpackColor(run.color);
        // Any nonzero flag becomes 1, so a 2 from a file comes back as 1 on the next export.
        for (int f = 0; f < 4; ++f)
            styles[i].styleFlags[f] = run.styleFlags[f] ? 1 : 0;
        styles[i].styleValue = run.styleValue;
    }
    const float position[2] = {record.positionX, record.positionY};
    auto* text = new LayerTextObj(texts.data(), styles.data(), int(texts.size()), record.scaleX, record.scaleY,
                                  record.angle, position);
    // The constructor takes no extent, so it is set separately.
    text->SetExtent(record.extentWidth, record.extentHeight);
    return text;
}

// A layer read from a file has never been shown by the layer list: its row
// takes the display preferences (thumbnail, name) when first drawn.
void markUnseenByLayerList(Layer* layer)
{
    if (layer)
        layer->SetEditorFlag(false);
}

void applyRecord(Layer* layer, const kyLayerRecord& record)
{
    layer->SetOffset(float(record.x), float(record.y));
    layer->SetVisible(record.visible);
    layer->SetLocked(record.locked);
    // An opacity of 1 or more, or NaN, is not set and the layer keeps the one it was created with;
    // 0.5 is set.
    if (record.opacity < 1.0f)
        layer->SetOpacity(record.opacity);
    layer->SetName(record.name.c_str());
    layer->SetColorTag(record.colorTag);
    // Null stands for no metadata and differs from an empty string: exportDocument sets hasXml by
    // testing this pointer.
    layer->SetXmlMetadata(record.hasXml ? record.xml.c_str() : nullptr);
    // A flag word of 0 is stored as 1, so it does not survive a round trip as 0; other values keep
    // their bits through the casts both ways.
    layer->SetFlags(record.flags == 0 ? 1u : std::uint32_t(record.flags));
    // A reader can deliver any value; one the stack does not know is Normal.
    layer->SetBlendMode(int(paintcore::LayerBlendModeOrNormal(record.blendMode).mode));
    if (record.hasTextObject)
        layer->SetTextObj(textOfRecord(record.textObject));
    layer->SetAuxImage(record.auxiliary.get());
    markUnseenByLayerList(layer);
}

}  // namespace

void kyPaintCoreBinding::clearStack(int stack) { PaintManager::Instance().ClearLayerStack(stack); }

bool kyPaintCoreBinding::addLayer(int stack, ilImage* image)
{
    // AddLayer reports failure with a negative number. After success the new layer is the current
    // one, which is how it is found below.
    LayerStack* s = stackAt(stack);
    if (!s || s->AddLayer(image, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, true, 0, 0, false) < 0)
        return false;
    markUnseenByLayerList(s->GetCurrentLayer());
    return true;
}

bool kyPaintCoreBinding::exportDocument(int stack, kyLayeredDocument& document)
{
    LayerStack* s = stackAt(stack);
    // For an index without a stack the caller's document is left untouched; past this point its
    // old contents are dropped, so no earlier layers mix with the new ones.
    if (!s)
        return false;
    document = kyLayeredDocument();
    const ilTile& canvas = s->GetCanvasBox();
    document.width = canvas.nx;
    document.height = canvas.ny;
    s->GetCanvasOrigin(&document.canvasOriginX, &document.canvasOriginY);
    s->GetBackgroundColor().toPackedRGBA(&document.backgroundColor);
    if (const char* xml = s->GetXmlMetadata()) {
        document.hasXml = true;
        document.xml = xml;
    }
    const int count = s->GetLayerCount();
    const int current = s->GetCurrentLayerPosition();
    // With three layers, stack position 3 (the top) becomes 1 and position 1 becomes 3. A stack
    // without a current position is recorded as 1, the top.
    document.currentLayer = current >= 1 ? count - current + 1 : 1;
    for (Layer* layer = s->GetTopLayer(); layer; layer = layer->GetBelow()) {
        kyLayerRecord record;
        record.image = layer->GetColorImage();
        // A layer may have no image; its record then keeps the default fill value.
        if (record.image)
            record.fillValue = fillWordOf(record.image.get());
        layer->GetOffset(&record.x, &record.y);
        record.name = layer->GetName() ? layer->GetName() : "";
        record.opacity = layer->GetOpacity();
        record.visible = layer->IsVisible();
        record.locked = layer->IsLocked();
        record.flags = std::int32_t(layer->GetFlags());
        record.blendMode = layer->GetBlendMode();
        record.colorTag = layer->GetColorTag();
        if (const char* xml = layer->GetXmlMetadata()) {
            record.hasXml = true;
            record.xml = xml;
        }
        record.auxiliary = layer->GetAuxImage();
        if (LayerTextObj* text = layer->GetTextObj()) {
            record.hasTextObject = true;
            record.textObject = recordOfText(*text);
        }
        document.layers.push_back(std::move(record));
    }
    return true;
}

bool kyPaintCoreBinding::importDocument(int stack, const kyLayeredDocument& document)
{
    LayerStack* s = stackAt(stack);
    // A stack always has a layer: a document of none is refused and the
    // stack kept as it was.
    if (!s || document.layers.empty())
        return false;
    // Clearing comes only after the refusals above. From here on a false result no longer means
    // that the stack kept its old layers.
    PaintManager::Instance().ClearLayerStack(stack);
    s->SetXmlMetadata(document.hasXml ? document.xml.c_str() : nullptr);
    // Bottom layer first, each above the one before: the stack ends in the
    // record's order.
    for (auto record = document.layers.rbegin(); record != document.layers.rend(); ++record) {
        // Each layer goes in at the current one and becomes current itself. Both the order and the
        // applyRecord call below depend on that. Of three records, the third is added first and
        // ends at position 1, the first ends at position 3.
        if (s->AddLayer(record->image.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0,
                        false) < 0)
            return false;
        applyRecord(s->GetCurrentLayer(), *record);
    }
    s->SetCanvasOrigin(document.canvasOriginX, document.canvasOriginY);
    const int count = s->GetLayerCount();
    // A file can hold any number here. One outside 1 to count is ignored, leaving current whatever
    // layer the loop left so; with three layers, 3 selects stack position 1.
    if (document.currentLayer >= 1 && document.currentLayer <= count)
        s->SetCurrentLayer(count - document.currentLayer + 1, true, true);
    s->InvalidateAbove();
    s->InvalidateBelow();
    PaintManager::Instance().EndEdit();
    return count == int(document.layers.size());
}

void installPaintCoreBinding()
{
    // The static object outlives every use of the registered pointer up to program exit, and a
    // repeated call registers the same address again.
    static kyPaintCoreBinding binding;
    setLayerStackBinding(&binding);
}
