/*
 * Builds the fixed parts around the layer rows: the title's pictures, the blend chooser with its
 * two arrows, and the footer that holds the chooser above or below a row of buttons. A blend mode
 * travels as a position counted from 1 in kChooserModes, and is turned into a command only when it
 * has to be run. An arrow press changes the chooser's own state first, then emits modeChosen, on
 * which the footer runs the command through the pane's controller. In the other direction, each
 * update of the footer reads the current layer and sets the chooser and two of the buttons to
 * match.
 */
#include "panes/layer_pane/layer_pane_chrome.h"

#include "dialogs/layers/blend_mode_commands.h"
#include "paintcore/ops/layer_blend_modes.h"
#include "panes/framework/pan_layout_items.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/layer_pane/layer_pane.h"
#include "panes/layer_pane/layer_pane_controller.h"
#include "services/resources/resource_manager.h"
#include "ui/image.h"
#include "ui/rep.h"

#include <cmath>
#include <iterator>

namespace {

// The text is both the lookup key and the fallback, so a missing translation, or a missing
// resource manager, yields the text as written here.
kyString::IString translated(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(text, text) : kyString::IString(text);
}

using paintcore::LayerBlendMode;

// The chooser's modes in the order its arrows step through them; its index
// counts from 1.
constexpr LayerBlendMode kChooserModes[] = {LayerBlendMode::Add, LayerBlendMode::Multiply, LayerBlendMode::Screen,
                                            LayerBlendMode::Normal};
constexpr int kChooserModeCount = int(std::size(kChooserModes));

// Gives the position counted from 1, so that 0 is free to mean "not in the chooser": Multiply, the
// second entry, gives 2. It is constexpr because the static_assert below evaluates it while
// compiling.
constexpr int chooserIndexOf(int value)
{
    for (int i = 0; i < kChooserModeCount; ++i)
        if (int(kChooserModes[i]) == value)
            return i + 1;
    return 0;
}

// The chooser offers each mode the user may choose once, and no other.
constexpr bool chooserListsTheOfferedModes()
{
    int offered = 0;
    for (const paintcore::LayerBlendModeInfo& info : paintcore::kLayerBlendModes) {
        // Fails in both directions: for an offered mode the chooser lacks and for a listed mode
        // that is not offered.
        if (info.offeredToUser != (chooserIndexOf(int(info.mode)) != 0))
            return false;
        offered += info.offeredToUser;
    }
    // The loop can't notice a mode listed twice, since chooserIndexOf() stops at the first match.
    // The count does: a duplicate makes kChooserModeCount larger than the number offered.
    return offered == kChooserModeCount;
}
static_assert(chooserListsTheOfferedModes(), "the blend chooser must list every mode the user is offered, once");

// Composes the title's pictures: the left and right pieces at the ends, the
// middle one over the rest, at the window's integer scale.
class LayerPaneTileRep : public kyUI::GenericLayoutItemRep {
public:
    LayerPaneTileRep(ZnLayerPaneTitleLayout* title, ZnLayerPane* pane)
        : GenericLayoutItemRep("qmp.layerPane.titleRep"), m_title(title), m_pane(pane)
    {
        reset();
    }
    // Clearing the flag makes the next update() compose again, with the title's size and the
    // pane's scale as they are then. A change of either has no effect on the pictures until this
    // is called.
    void reset() override
    {
        m_composed = false;
        GenericLayoutItemRep::reset();
    }
    void update(kyUI::WindowLayoutItem* item) override
    {
        compose();
        GenericLayoutItemRep::update(item);
    }

private:
    void compose()
    {
        if (m_composed)
            return;
        // Set before the pictures are loaded, so that one that fails to load is not tried again at
        // every update.
        m_composed = true;
        // Four names, one for each state, as loadStateImages() takes them. Only the first two are
        // composed below, the plain picture and the one for hovering.
        static const char* const kLeft[4] = {"LayerEditorTitleLeft.png", "LayerEditorTitleLeftOver.png",
                                             "LayerEditorTitleLeft.png", "LayerEditorTitleLeft.png"};
        static const char* const kMid[4] = {"LayerEditorTitleMid.png", "LayerEditorTitleMidOver.png",
                                            "LayerEditorTitleMid.png", "LayerEditorTitleMid.png"};
        static const char* const kRight[4] = {"LayerEditorTitleRight.png", "LayerEditorTitleRightOver.png",
                                              "LayerEditorTitleRight.png", "LayerEditorTitleRight.png"};
        ky::RefPtr<kyUI::Image> left[4], mid[4], right[4];
        loadStateImages(kLeft, left);
        loadStateImages(kMid, mid);
        loadStateImages(kRight, right);
        // Rounds to the nearest whole scale, halves upwards: 1.25 gives 1 and 1.5 gives 2. Without
        // a pane the scale is 1.
        const int s = int(std::trunc((m_pane ? m_pane->scaleFactor() : 1.0f) + 0.5f));
        int w = 0, h = 0;
        m_title->getSize(w, h);
        const int W = w * s, H = h * s;
        ky::RefPtr<kyUI::Image> pictures[2];
        for (int k = 0; k < 2; ++k) {
            pictures[k] = kyUI::Image::createImage(W, H, nullptr);
            if (left[k])
                kyUI::Image::drawImage(pictures[k].get(), left[k].get(), 0, 0);
            // The end pieces are 6 units wide each, so the middle gets what lies between them. For
            // a title 169 wide at scale 2, W is 338: the middle starts at 12, is 314 wide and ends
            // at 326, where the right piece begins.
            if (mid[k])
                kyUI::Image::tileImage(pictures[k].get(), mid[k].get(), kyUI::Rectangle(6 * s, 0, W - 12 * s, H));
            if (right[k])
                kyUI::Image::drawImage(pictures[k].get(), right[k].get(), W - 6 * s, 0);
        }
        // The hover picture also serves the third state; the fourth gets no picture of its own.
        setStateImages(pictures[0].get(), pictures[1].get(), pictures[1].get(), static_cast<kyUI::Image*>(nullptr));
    }

    // A plain pointer that compose() reads the size through, so the title must still exist
    // whenever this rep is updated.
    ZnLayerPaneTitleLayout* m_title;
    ZnLayerPane* m_pane;
    bool m_composed = false;
};

}  // namespace

kyString::IString blendModeName(int value)
{
    // A mode the chooser doesn't list is named as Normal, so the result is the name of one of the
    // chooser's entries.
    const int shown = chooserIndexOf(value) ? value : int(LayerBlendMode::Normal);
    return translated(paintcore::LayerBlendModeOrNormal(shown).name);
}

int blendChooserIndex(int value) { return chooserIndexOf(value); }

// The way back from a chooser position to a command: 2 becomes Multiply, then that mode's command.
// Returns -1 both for a position outside the list and for a mode without a command, so callers
// have one failure to test.
int blendOperationForIndex(int index)
{
    if (index < 1 || index > kChooserModeCount)
        return -1;
    const ZnBlendModeCommand* command = blendModeCommandOfMode(int(kChooserModes[index - 1]));
    return command ? command->command : -1;
}

// ---- title ----

ZnLayerPaneTitleLayout::ZnLayerPaneTitleLayout(const std::string& name, int width, int height) : WindowLayout(name, 0)
{
    setSize(width, height);
    setHitTestable(true);
}

// Makes the rep once. The pane of the first call is the one whose scale is used; later calls do
// nothing, even with another pane.
void ZnLayerPaneTitleLayout::ensureRep(ZnLayerPane* pane)
{
    if (m_repMade)
        return;
    m_repMade = true;
    setRep(new LayerPaneTileRep(this, pane));
}

// ---- blend chooser ----

ZnLayerBlendControl::ZnLayerBlendControl(const std::string& name) : WindowLayout(name, 0)
{
    setSize(kWidth, kHeight);
    build();
}

// Lays out arrow, text area and arrow in that order, 31 + 86 + 31 = 148 units across. Both arrows
// share onArrow(), which tells them apart by comparing pointers.
void ZnLayerBlendControl::build()
{
    // The three pieces share the add button's name, as the chooser always had.
    m_previous = new ZnPanImageItem("LayerPane.FooterAddLayer");
    m_previous->setImageNames(u"layer_blending_previous.png", u"layer_blending_previous_over.png",
                              u"layer_blending_previous_over.png", u"layer_blending_previous.png");
    m_previous->setSize(31, kHeight);
    m_previous->clicked.connect(kyRTB::bind(this, &ZnLayerBlendControl::onArrow), trackingSignal);
    appendItem(m_previous.get());

    m_textContainer = new kyUI::WindowLayout("BlendContainer", 0);
    m_textContainer->setSize(86, kHeight);
    m_background = new ZnPanImageItem("LayerPane.FooterAddLayer");
    m_background->setImageNames(u"layer_blending_center.png", u"layer_blending_center.png",
                                u"layer_blending_center.png", u"layer_blending_center.png");
    m_background->setSize(86, kHeight);
    // The background has to go in before any mode's text, because addMode() shifts each text back
    // by the background's width of 86.
    m_textContainer->appendItem(m_background.get());
    appendItem(m_textContainer.get());

    m_next = new ZnPanImageItem("LayerPane.FooterAddLayer");
    m_next->setImageNames(u"layer_blending_next.png", u"layer_blending_next_over.png", u"layer_blending_next_over.png",
                          u"layer_blending_next.png");
    m_next->setSize(31, kHeight);
    m_next->clicked.connect(kyRTB::bind(this, &ZnLayerBlendControl::onArrow), trackingSignal);
    appendItem(m_next.get());
}

// Appends a mode and makes it the current one, so after several calls the last one added is
// showing. A mode's position is simply the order of the calls.
void ZnLayerBlendControl::addMode(const kyString::IString& text)
{
    ky::RefPtr<ZnPanTextItem> item(new ZnPanTextItem(text.asUTF8()));
    item->setSize(86, kHeight);
    // Over the background, not beside it.
    item->setMargins(-86, 0, 0, 0);
    item->setHitTestable(false);
    item->setText(text, 10.0f, 1);
    m_textContainer->appendItem(item.get());
    m_modeItems.push_back(item.get());
    m_current = int(m_modeItems.size());
    setCurrent(m_current);
}

ZnPanTextItem* ZnLayerBlendControl::modeItem(int index) const
{
    return index >= 1 && index <= modeCount() ? m_modeItems[size_t(index - 1)] : nullptr;
}

// Shows the text at a position counted from 1 and hides the others, which share its place. A
// position out of range leaves everything as it was. It doesn't emit modeChosen, so the footer can
// follow the current layer without running a command on it.
void ZnLayerBlendControl::setCurrent(int index)
{
    if (index < 1 || index > modeCount())
        return;
    m_current = index;
    for (ZnPanTextItem* item : m_modeItems)
        item->setVisible(false);
    ZnPanTextItem* shown = m_modeItems[size_t(index - 1)];
    shown->setVisible(true);
    // Its picture is made now: the pass that draws it may come before the
    // one that would refresh it.
    if (kyUI::WindowLayoutItemRep* rep = shown->rep())
        rep->update(shown);
    // Visibility has just changed, so the children are placed again.
    m_textContainer->arrangeChildren();
}

void ZnLayerBlendControl::onArrow(ZnPanLayoutItem* item, kyUI::MouseEvent& event)
{
    const int count = modeCount();
    // An empty chooser has nothing to step to, and the wrapping below relies on a count of at
    // least 1.
    if (count == 0 || !event.isInitialPress())
        return;
    // Steps wrap at both ends: with four modes, previous goes from 1 to 4 and next goes from 4 to
    // 1.
    if (item == m_previous.get())
        m_current = m_current <= 1 ? count : m_current - 1;
    else if (item == m_next.get())
        m_current = m_current >= count ? 1 : m_current + 1;
    else
        return;
    if (m_current > 0) {
        // The new text is shown before the signal goes out, so listeners find the chooser already
        // at the mode they are told of.
        setCurrent(m_current);
        modeChosen.emit<int>(m_current);
    }
}

// ---- footer ----

ZnLayerPaneFooterLayout::ZnLayerPaneFooterLayout(const std::string& name, int width, int height, int kind,
                                                 ZnLayerPane* pane)
    : WindowLayout(name, kind), m_pane(pane)
{
    // The size must be set first: build() and makeButton() read the width back to size the rows
    // and space the buttons.
    setSize(width, height);
    build();
}

// Null when there is no pane or its controller is of another type; callers have to test for it.
ZnLayerPaneController* ZnLayerPaneFooterLayout::controller() const
{
    return m_pane ? dynamic_cast<ZnLayerPaneController*>(m_pane->controller()) : nullptr;
}

// Derives the state pictures from one base name by suffix: plain, "_over", "_down", and plain
// again for the fourth state. It appends to m_row1, which must exist by then, and the order of the
// calls is the order of the buttons in the row.
ZnPanImageItem* ZnLayerPaneFooterLayout::makeButton(const char* name, const char16_t* base, const char16_t* label)
{
    const std::u16string b(base);
    auto* button = new ZnPanImageItem(name);
    button->setImageNames(kyString::IString((b + u".png").c_str()), kyString::IString((b + u"_over.png").c_str()),
                          kyString::IString((b + u"_down.png").c_str()), kyString::IString((b + u".png").c_str()));
    int w = 0, h = 0;
    getSize(w, h);
    const int m = buttonMargin(w);
    button->setSize(18, 18);
    button->setMargins(m, 0, m, 0);
    button->setLabel(translated(label).asUTF8());
    m_row1->appendItem(button);
    return button;
}

void ZnLayerPaneFooterLayout::build()
{
    if (m_built)
        return;
    m_built = true;
    int w = 0, h = 0;
    getSize(w, h);
    setItemImages(this, u"LayerEditor_icon_bar.png", u"LayerEditor_icon_bar.png", u"LayerEditor_icon_bar.png",
                  u"LayerEditor_icon_bar.png", false);
    m_row1 = new kyUI::WindowLayout("containerOfrow1", 0);
    m_row1->setSize(w, 18);
    m_row1->setMargins(0, 0, 0, 4);
    ky::RefPtr<kyUI::WindowLayout> row2(new kyUI::WindowLayout("containerOfrow2", 0));
    row2->setSize(w, 24);
    row2->setMargins(0, 4, 0, 8);
    // The first item of a vertical layout lies lowest: the buttons above the chooser.
    appendItem(row2.get());
    appendItem(m_row1.get());

    m_blend = new ZnLayerBlendControl("LayerPane.FooterBlend");
    // Centres the chooser by its left margin; when the spare width is odd, the extra unit falls on
    // the right.
    m_blend->setMargins((w - ZnLayerBlendControl::kWidth) / 2, 0, 0, 0);
    // Adding in the order of kChooserModes is what makes the chooser's positions agree with
    // blendChooserIndex() and blendOperationForIndex(). Normal comes last, so it shows until a
    // layer's mode is followed.
    for (LayerBlendMode mode : kChooserModes)
        m_blend->addMode(blendModeName(int(mode)));
    m_blend->modeChosen.connect(kyRTB::bind(this, &ZnLayerPaneFooterLayout::onBlendModeChosen), trackingSignal);
    row2->appendItem(m_blend.get());

    m_addLayer = makeButton("LayerPane.FooterAddLayer", u"layer_control_addbutton", u"Add Layer (Ctrl+L)");
    m_addLayer->clicked.connect(kyRTB::bind(this, &ZnLayerPaneFooterLayout::onAddLayer), trackingSignal);
    m_addText = makeButton("LayerPane.FooterText", u"layer_control_textbutton", u"Add Text Layer");
    m_addText->clicked.connect(kyRTB::bind(this, &ZnLayerPaneFooterLayout::onAddTextLayer), trackingSignal);
    m_addImage = makeButton("LayerPane.FooterImportImage", u"layer_control_importbutton", u"Add Image...");
    m_addImage->clicked.connect(kyRTB::bind(this, &ZnLayerPaneFooterLayout::onAddImage), trackingSignal);
    m_clear = makeButton("LayerPane.FooterClearLayer", u"layer_control_clearbutton", u"Clear (Del)");
    m_clear->clicked.connect(kyRTB::bind(this, &ZnLayerPaneFooterLayout::onClearLayer), trackingSignal);
}

bool ZnLayerPaneFooterLayout::updateHook(kyUI::WindowUpdateContext& context)
{
    // Comes before the base class's hook, so that hook already finds the chooser and the buttons
    // in their new state.
    followCurrentLayer();
    return WindowLayout::updateHook(context);
}

void ZnLayerPaneFooterLayout::followCurrentLayer()
{
    if (ZnLayerPaneController* c = controller()) {
        const int index = blendChooserIndex(c->currentLayerBlendMode());
        // For a mode outside the chooser the index is 0, and the chooser keeps what it was
        // showing.
        if (index > 0)
            m_blend->setCurrent(index);
    }
    updateButtons();
}

void ZnLayerPaneFooterLayout::updateButtons()
{
    ZnLayerPaneController* c = controller();
    if (!c)
        return;
    const int p = c->currentLayerPosition();
    // The count is tested first, so the position is not used to ask about a layer when there are
    // none.
    const bool paintable = c->layerCount() > 0 && !c->isLayerHidden(p) && !c->isLayerLocked(p) && !c->isTextLayer(p);
    // isDisabled() equal to paintable means the button is in the wrong state, for example disabled
    // while the layer is paintable. setDisabled() is called only then, since this runs at every
    // update of the footer.
    for (ZnPanImageItem* button : {m_clear.get(), m_addImage.get()})
        if (button->isDisabled() == paintable)
            button->setDisabled(!paintable);
}

void ZnLayerPaneFooterLayout::onBlendModeChosen(int index)
{
    const int operation = blendOperationForIndex(index);
    if (operation < 0)
        return;
    // The command goes through the controller, which is also where followCurrentLayer() reads the
    // mode back at the next update.
    if (ZnLayerPaneController* c = controller())
        c->runLayerOperation(operation);
    // The chooser is redrawn even if no controller took the command, because its text has changed
    // already; this needs a live window.
    if (m_pane && m_pane->hasLiveWindow())
        m_pane->invalidateItem(m_blend.get(), true, false);
}

// The buttons act on presses only (clicked also comes for drags over them).
void ZnLayerPaneFooterLayout::onAddLayer(ZnPanLayoutItem*, kyUI::MouseEvent& event)
{
    if (ZnLayerPaneController* c = controller(); c && event.isInitialPress())
        c->addLayer();
}

void ZnLayerPaneFooterLayout::onAddTextLayer(ZnPanLayoutItem*, kyUI::MouseEvent& event)
{
    if (ZnLayerPaneController* c = controller(); c && event.isInitialPress())
        c->addTextLayer();
}

void ZnLayerPaneFooterLayout::onAddImage(ZnPanLayoutItem*, kyUI::MouseEvent& event)
{
    // The layer's state is not looked at here: updateButtons() is what disables this button and
    // Clear for a hidden, locked or text layer.
    if (ZnLayerPaneController* c = controller(); c && event.isInitialPress())
        c->addImage();
}

void ZnLayerPaneFooterLayout::onClearLayer(ZnPanLayoutItem*, kyUI::MouseEvent& event)
{
    if (ZnLayerPaneController* c = controller(); c && event.isInitialPress())
        c->clearLayer();
}
