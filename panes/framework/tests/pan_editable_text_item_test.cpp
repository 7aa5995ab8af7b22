// Editing a text item in place: the double click opens the edit box after
// the click has been handled, Enter commits once, Escape keeps editing, and
// losing the focus commits.

#include "panes/framework/pan_editable_text_item.h"
#include "pane_fixture.h"

#include <string>
#include <vector>

using namespace panes_test;

namespace {

// A pane with one editable item and the box it edits in. The item covers 10 to 130 across and 10
// to 52 down its other axis, so the tests' clicks at (30, 30) fall inside it.
class EditingPane : public ZnPane {
public:
    void beforeCreate() override
    {
        ZnPane::beforeCreate();
        editBox = new kyUI::EditBox("edit", this);
        item = new ZnPanEditableTextItem("name", editBox.get(), this);
        item->setPosition(10, 10)->setSize(120, 42);
        item->setText(u"Pencils");
        rootLayout()->appendItem(item.get());
        // The frame is set directly and no doLayout follows, so the item keeps the position given
        // above.
        rootLayout()->setFrame(kyUI::Rectangle(200, 200, 160, 80));
    }
    ky::RefPtr<kyUI::EditBox> editBox;
    ky::RefPtr<ZnPanEditableTextItem> item;
};

// Records the signals in order. The texts are copied into strings, since the signal passes a
// reference that may not outlive the call.
struct EditListener {
    void onEdited(const ZnPanEditableTextItem*, const kyString::IString& text) { edits.push_back(text.asUTF8()); }
    void onPressed(const ZnPanEditableTextItem*) { ++presses; }
    std::vector<std::string> edits;
    int presses = 0;
};

class EditableTextTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        pane = new EditingPane;
        pane->setDeferEnabled(false);
        pane->createImpl();
        w32test::runUntilIdle();
        // Connected once creation has settled, so the listener starts each test with no edits and
        // no presses.
        item()->textEdited.connect(kyRTB::bind(&listener, &EditListener::onEdited));
        item()->pressed.connect(kyRTB::bind(&listener, &EditListener::onPressed));
    }
    void TearDown() override
    {
        // The pane is closed and released before the base fixture takes down what it runs on.
        pane->close();
        pane.reset();
        PaneTest::TearDown();
    }
    ZnPanEditableTextItem* item() { return pane->item.get(); }
    kyUI::EditBox* box() { return pane->editBox.get(); }
    // A double click on the item, then the message loop's next pass.
    void doubleClick()
    {
        // The two presses differ in the last argument, the click count: the first leaves it at its
        // default and the second passes 2.
        kyUI::MouseEvent first = mouse(pane.get(), 30, 30, kyUI::ButtonLeft, kyUI::ButtonLeft);
        item()->handleMouseEvent(first);
        kyUI::MouseEvent second = mouse(pane.get(), 30, 30, kyUI::ButtonLeft, kyUI::ButtonLeft, 2);
        EXPECT_TRUE(item()->handleMouseEvent(second));
        EXPECT_FALSE(item()->isEditing()) << "the edit opens from the message loop";
        // A timer of 0 s fires at the loop's next pass (timers wait at least 10 ms).
        w32test::advanceAndRun(clock.clock(), 10);
    }

    ky::RefPtr<EditingPane> pane;
    EditListener listener;
};

TEST_F(EditableTextTest, ASingleClickIsReportedAndChangesNothing)
{
    kyUI::MouseEvent press = mouse(pane.get(), 30, 30, kyUI::ButtonLeft, kyUI::ButtonLeft);
    EXPECT_FALSE(item()->handleMouseEvent(press)) << "the pane goes on handling the press";
    // Gives a timer the time to fire, as in doubleClick; without this, an edit wrongly started by
    // a single click would go unnoticed.
    w32test::advanceAndRun(clock.clock(), 10);
    EXPECT_EQ(listener.presses, 1);
    EXPECT_FALSE(item()->isEditing());
    EXPECT_TRUE(item()->isVisible());
}

TEST_F(EditableTextTest, ADoubleClickOpensTheBoxOverTheItem)
{
    doubleClick();
    // The second press opens the editor and is not reported as another press.
    EXPECT_EQ(listener.presses, 1) << "its first press";
    ASSERT_TRUE(item()->isEditing());
    EXPECT_FALSE(item()->isVisible());
    EXPECT_FALSE(item()->isHitTestable());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->text().asUTF8(), std::string("Pencils"));
    EXPECT_FLOAT_EQ(box()->fontSize(), 22.0f);
    const int t = measureTextHeight(u"Pencils", 12.0f, u"Microsoft Sans Serif");
    // The box starts at the item's origin with its full width, but its height is the mean of the
    // item's and the text's: a text 14 high gives (42 + 14) / 2 = 28, the far side of text centred
    // in the item.
    EXPECT_EQ(box()->frame(), kyUI::Rectangle(10, 10, 120, (42.0 + t) / 2));
}

TEST_F(EditableTextTest, EnterCommitsTheTypedTextOnceAndTheItemKeepsItsOwn)
{
    doubleClick();
    box()->onNativeTextChanged(u"Crayons");
    // The argument true is the Enter case, false the Escape case of the next test.
    box()->onNativeEditingFinished(true);
    w32test::runUntilIdle();
    // Comparing the whole list also catches a second commit, which the box losing its focus while
    // it closes could cause.
    EXPECT_EQ(listener.edits, std::vector<std::string>({"Crayons"}));
    EXPECT_FALSE(item()->isEditing());
    EXPECT_TRUE(item()->isVisible());
    EXPECT_TRUE(item()->isHitTestable());
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(item()->text().asUTF8(), std::string("Pencils")) << "a listener sets the new text";
    // Later focus changes of the box no longer reach the item.
    box()->onNativeFocusChanged(false);
    EXPECT_EQ(listener.edits.size(), 1u);
}

TEST_F(EditableTextTest, EscapeKeepsEditingAndLosingTheFocusCommits)
{
    doubleClick();
    box()->onNativeTextChanged(u"Chalk");
    box()->onNativeEditingFinished(false);
    w32test::runUntilIdle();
    EXPECT_TRUE(item()->isEditing());
    EXPECT_TRUE(listener.edits.empty());
    // A click elsewhere takes the focus.
    w32::SetFocus(nullptr);
    w32test::runUntilIdle();
    // The text typed before Escape is still there and is what gets committed.
    EXPECT_EQ(listener.edits, std::vector<std::string>({"Chalk"}));
    EXPECT_FALSE(item()->isEditing());
}

TEST_F(EditableTextTest, WithoutAnEditBoxADoubleClickOpensNothing)
{
    ky::RefPtr<ZnPanEditableTextItem> lone(new ZnPanEditableTextItem("lone", nullptr, pane.get()));
    // A click count of 2 is sent straight away, which is enough to ask for editing; the null edit
    // box has to stop it, also after the timer's time has passed.
    kyUI::MouseEvent twice = mouse(pane.get(), 30, 30, kyUI::ButtonLeft, kyUI::ButtonLeft, 2);
    lone->handleMouseEvent(twice);
    w32test::advanceAndRun(clock.clock(), 10);
    EXPECT_FALSE(lone->isEditing());
}

}  // namespace
