/*
 * Builds a pane of sample widgets and prints what happens to them. beforeCreate makes the widgets,
 * lays them out and connects their signals to the on... handlers. Mouse events are offered to the
 * sliders and scroll bars in preMouseEvent; the drop list gets a press in mousePressed, after the
 * base pane has declined it. m_modal links runModal with the close button, which ends the modal
 * loop while it is set. The controller is a single shared object that takes its pane from the pane
 * manager and binds itself to it.
 */
#include "panes/framework/test_pane.h"

#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_drop_list.h"
#include "panes/framework/pane_manager.h"
#include "panes/framework/pane_scroll_bar.h"
#include "ui/events.h"
#include "ui/factory.h"
#include "ui/native_control.h"
#include "ui/rep.h"
#include "ui/widgets/slider.h"

#include <cstdio>

namespace {

// The format must hold exactly one %s, for the name. The flush makes the line appear at once even
// when standard output is a pipe or a file.
void print(const char* format, const char* name)
{
    std::printf(format, name);
    std::fflush(stdout);
}

const char16_t* const kSampleEntries[] = {u"Red", u"Orange", u"Yellow", u"Green", u"Blue", u"Indigo", u"Violet"};

}  // namespace

ZnTestPane::ZnTestPane() = default;
ZnTestPane::~ZnTestPane() = default;

void ZnTestPane::beforeCreate()
{
    // The background and the dock target are set before the base class runs; the items go into the
    // root layout after it.
    setBackgroundColor(sharedPaneColor(1, 198, 255, 255));
    dockStyle()->setMainTarget(0, 12);
    ZnPane::beforeCreate();

    kyUI::WindowLayout* root = rootLayout();
    m_leftGrip = new kyUI::WindowLayoutItem("TestPane.LeftGrip");
    m_leftGrip->setSize(18, 250);
    root->appendItem(m_leftGrip.get());

    ky::RefPtr<kyUI::WindowLayout> column(new kyUI::WindowLayout("testPane.vertical_rl", 1));
    root->appendItem(column.get());
    m_hSlider = new kyUI::Slider("qmp.testPane.h_slider", 0);
    m_hSlider->setSize(150, 30)->setMargins(10, 5, 10, 10);
    m_hSlider->applyDefaultLook();
    // Set before valueChanged is connected below, so the starting value is not printed.
    m_hSlider->setValue(50);
    column->appendItem(m_hSlider.get());
    m_hScrollBar = new ZnPaneScrollBar(this, "qmp.testPane.h_scrollBar", 0);
    m_hScrollBar->setMargins(10, 5, 10, 140);
    m_hScrollBar->setShowArrows(true);
    m_hScrollBar->setLength(150);
    // The content is five times the bar's length of 150, which leaves a range to scroll through.
    m_hScrollBar->setContentLength(750);
    m_hScrollBar->setLineStep(1);
    m_hScrollBar->setPageStep(10);
    column->appendItem(m_hScrollBar.get());

    ky::RefPtr<kyUI::WindowLayout> row(new kyUI::WindowLayout("testPane.horizontal_rl", 0));
    root->appendItem(row.get());
    m_vSlider = new kyUI::Slider("qmp.testPane.v_slider", 1);
    m_vSlider->setSize(20, 200)->setMargins(10, 5, 10, 5);
    m_vSlider->applyDefaultLook();
    m_vSlider->setValue(50);
    row->appendItem(m_vSlider.get());
    m_vScrollBar = new ZnPaneScrollBar(this, "qmp.testPane.v_scrollBar", 1);
    m_vScrollBar->setMargins(100, 5, 10, 5);
    m_vScrollBar->setShowArrows(true);
    m_vScrollBar->setLength(200);
    m_vScrollBar->setContentLength(750);
    m_vScrollBar->setLineStep(1);
    m_vScrollBar->setPageStep(10);
    row->appendItem(m_vScrollBar.get());

    m_dropList = new ZnPaneDropList("dropList", this);
    m_dropList->setInnerWidth(198);
    m_dropList->setInnerHeight(28);
    m_dropList->setBorderWidth(1);
    m_dropList->setTextX(5);
    m_dropList->setFontSize(12);
    m_dropList->setFontFamily(u"Microsoft Sans Serif");
    m_dropList->build();
    // The outer size is the inner 198 x 28 plus the border of 1 on both sides, so these numbers
    // have to change together.
    m_dropList->setSize(200, 30)->setMargins(10, 50, 0, 100);
    for (const char16_t* entry : kSampleEntries)
        m_dropList->addItem(entry);
    m_dropList->setMenuWidth(200);
    m_dropList->setMenuMargin(1);
    m_dropList->setMenuTextItemHeight(30);
    m_dropList->setMenuFontSize(12);
    m_dropList->setMenuFontFamily(u"Microsoft Sans Serif");
    m_dropList->setSelectedId(0);
    m_dropList->showSelection(0);
    root->appendItem(m_dropList.get());

    // This grip is a layout because it holds the close button. It is made hit-testable so that the
    // pointer can find the grip itself, which isDragHandle compares with.
    m_rightGrip = new kyUI::WindowLayout("TestPane.RightGrip", 0);
    m_rightGrip->setHitTestable(true);
    closeButton()->setMargins(2, 2, 1, 234);
    m_rightGrip->appendItem(closeButton());
    root->appendItem(m_rightGrip.get());

    m_hSlider->trackingChanged.connect(kyRTB::bind(this, &ZnTestPane::onSliderTracking), trackingSignal);
    m_vSlider->trackingChanged.connect(kyRTB::bind(this, &ZnTestPane::onSliderTracking), trackingSignal);
    m_hSlider->valueChanged.connect(kyRTB::bind(this, &ZnTestPane::onSliderValue), trackingSignal);
    m_vSlider->valueChanged.connect(kyRTB::bind(this, &ZnTestPane::onSliderValue), trackingSignal);

    // The edit box is not appended to a layout; its place comes from the frame given here. Its
    // text is set before textChanged is connected, so the sample text is not reported as an edit.
    m_editBox = new kyUI::EditBox("qmp.testPane.editBox1", this);
    m_editBox->setFrame(kyUI::Rectangle(25, 120, 150, 30));
    m_editBox->setFontSize(20);
    m_editBox->setBackgroundColor(sharedPaneColor(50, 50, 50, 50));
    m_editBox->setTextColor(sharedPaneColor(220, 150, 100, 250));
    m_editBox->setText(u"sample editbox.");
    m_editBox->textChanged.connect(kyRTB::bind(this, &ZnTestPane::onEditText), trackingSignal);
    m_editBox->focusChanged.connect(kyRTB::bind(this, &ZnTestPane::onEditFocus), trackingSignal);

    // Runs once, after the last item has been appended, so that the whole row is placed in one
    // pass; the sliders are refreshed after it.
    root->doLayout();
    m_hSlider->refresh();
    m_vSlider->refresh();
    dropHighlight();
}

// The null test matters before beforeCreate has run: the grips are null then, and a null item
// would match them.
bool ZnTestPane::isDragHandle(kyUI::WindowLayoutItem* item)
{
    return item && (item == m_leftGrip.get() || item == m_rightGrip.get());
}

bool ZnTestPane::dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering)
{
    const bool handle = ZnPane::dragHandleHover(event, item, entering);
    // Both grips show one state: the one not under the pointer is redrawn too.
    if (handle)
        invalidateItem(item == m_leftGrip.get() ? m_rightGrip.get() : m_leftGrip.get(), true, false);
    return handle;
}

bool ZnTestPane::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    // The drop list's border and box are layouts with colours of their own.
    if (layout != rootLayout() && layout->rep() && layout->rep()->color())
        updateItemImage(context, layout);
    return false;
}

// The first widget that takes the event ends the search and is redrawn. Such a press therefore
// leaves the focus in the edit box, while a left press that none of the four takes removes it.
bool ZnTestPane::preMouseEvent(kyUI::MouseEvent& event)
{
    for (kyUI::WindowLayoutItem* widget :
         {static_cast<kyUI::WindowLayoutItem*>(m_hSlider.get()), static_cast<kyUI::WindowLayoutItem*>(m_vSlider.get()),
          static_cast<kyUI::WindowLayoutItem*>(m_hScrollBar.get()),
          static_cast<kyUI::WindowLayoutItem*>(m_vScrollBar.get())}) {
        if (widget && widget->handleMouseEvent(event)) {
            invalidateItem(widget, true, false);
            return true;
        }
    }
    if (event.isInitialPress() && event.button() == kyUI::ButtonLeft && m_editBox)
        m_editBox->setFocus(false);
    return false;
}

bool ZnTestPane::mousePressed(kyUI::MouseEvent& event)
{
    // Ending the modal loop does not end the handling: the same press still goes on to the base
    // class, which does the rest for the close button.
    if (hoverItem() && hoverItem() == closeButton() && m_modal)
        endModal(0);
    if (ZnPane::mousePressed(event))
        return true;
    if (m_dropList && itemAt(event.localPoint()) == m_dropList.get()) {
        const bool handled = m_dropList->handleMouseEvent(event);
        // Done after the list has handled the press, so that no menu entry stays highlighted from
        // it.
        dropHighlight();
        return handled;
    }
    return false;
}

bool ZnTestPane::mouseReleased(kyUI::MouseEvent& event)
{
    dropHighlight();
    return ZnPane::mouseReleased(event);
}

bool ZnTestPane::wheelMoved(kyUI::WheelEvent& event)
{
    // The format prints no decimals, so a delta of 0.25 appears as 0.
    std::printf("onMouseWheel Event - delta: %.f\n", event.delta());
    std::fflush(stdout);
    return true;
}

bool ZnTestPane::defaultPosition(kyUI::Point& point)
{
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    if (!main) {
        point.set(0, 0);
        return true;
    }
    // Beside the main window's left edge, near its top.
    const kyUI::Rectangle f = main->frame();
    // For a main frame at x 100 with its top at 900 and a pane 250 high, this gives the point
    // (160, 560). The pane's own height is part of the sum, so its frame must have its size by
    // now.
    point.set(f.x() + 60, f.top() - frame().height() - 90);
    return true;
}

int ZnTestPane::runModal()
{
    // Stays set for as long as the base call runs, which is when mousePressed may call endModal.
    m_modal = true;
    const int result = ZnPane::runModal();
    m_modal = false;
    return result;
}

void ZnTestPane::onSliderTracking(kyUI::Slider* slider, bool pressed)
{
    if (pressed) {
        print("you are pressing down the slider: %s\n", slider->name().c_str());
        return;
    }
    print("you are pressing up the slider: %s\n", slider->name().c_str());
    if (!m_editBox)
        return;
    // Letting go of either slider toggles the edit box. It is given the focus only when it has
    // just been shown, since a hidden box should not receive typing.
    const bool show = !m_editBox->isVisible();
    m_editBox->setVisible(show);
    if (show)
        m_editBox->setFocus(true);
}

void ZnTestPane::onSliderValue(kyUI::Slider* slider, int value)
{
    std::printf("the slider [%s] tick-position is %d\n", slider->name().c_str(), value);
    std::fflush(stdout);
}

void ZnTestPane::onEditText(kyUI::EditBox* box)
{
    std::printf("OnEditBoxTextChanged <%s> Text: %s \n", box->name().c_str(), box->text().asUTF8());
    std::fflush(stdout);
}

void ZnTestPane::onEditFocus(kyUI::EditBox* box, bool focused)
{
    std::printf("onEditBoxActivated <%s> activated: %d  \n", box->name().c_str(), focused ? 1 : 0);
    std::fflush(stdout);
    // Focus changes just the fourth component of both colours: 50 against 10 for the background
    // and 250 against 150 for the text.
    box->setBackgroundColor(sharedPaneColor(50, 50, 50, focused ? 50 : 10));
    box->setTextColor(sharedPaneColor(220, 150, 100, focused ? 250 : 150));
    box->refresh();
}

void ZnTestPane::dropHighlight()
{
    // Mouse handlers call this too, so it has to cope with a list that has not been made; -1
    // stands for no entry.
    if (m_dropList)
        m_dropList->menu()->setHighlightedId(-1);
}

ZnTestPaneController& ZnTestPaneController::instance()
{
    // Built at the first call, and its constructor already asks the pane manager for the pane, so
    // the first call also binds the two.
    static ZnTestPaneController controller;
    return controller;
}

// testPane is virtual, but during construction the call reaches this class's version, not an
// override in a derived class.
ZnTestPaneController::ZnTestPaneController() { testPane(); }

ZnPane* ZnTestPaneController::pane() { return testPane(); }

ZnTestPane* ZnTestPaneController::testPane()
{
    ZnTestPane* pane = ZnPaneMgr::instance().testPane();
    // Repeated at each call, so the pane handed out answers to this controller even if another one
    // was set in between.
    pane->setController(this);
    return pane;
}
