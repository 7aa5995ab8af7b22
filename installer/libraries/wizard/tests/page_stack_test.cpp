// The page stack with its home page: Next, Back, finishing, the task list.
#include "installer/libraries/plugin/image_sources.h"
#include "installer/libraries/wizard/action_list_item.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/home_page.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"
#include "installer/libraries/wizard/plugin_widget.h"
#include "installer/libraries/wizard/tests/wizard_fixture.h"

#include <QBuffer>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

// Gives each test a page stack over a manager that has no plug-ins yet, with spies on the two
// signals that enable Next and Back. Tests add plug-ins first and then show the home page, whose
// task search has to find them.
class PageStackTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Qt needs the application object before any widget is made.
        startApplication();
        manager = new TKycPluginManager();
        // As the main window does it: the stack's own manager goes again.
        widget = new TKycPluginWidget(nullptr, "fpPluginWidget");
        widget->setManager(manager, false);
        next = std::make_unique<QSignalSpy>(widget, &TKycPluginWidget::enableNext);
        back = std::make_unique<QSignalSpy>(widget, &TKycPluginWidget::enableBack);
    }
    void TearDown() override
    {
        // The spies go before the widget they watch, and the widget before the manager it was
        // given. The base class comes last, since it destroys the application, which has to
        // outlive the widgets.
        next.reset();
        back.reset();
        delete widget;
        delete manager;
        WizardTest::TearDown();
    }
    // Shows the home page and waits for its task search.
    void showHome()
    {
        // Made before the page is shown, so that a search ending within the call is counted too.
        QSignalSpy ended(manager, &TKycPluginManager::progEnd);
        widget->showHomePage();
        ASSERT_TRUE(pumpUntil([&] { return ended.count() >= 1; }));
    }
    void chooseTask(const QString& title)
    {
        QTreeWidget* list = widget->homePage()->taskList();
        // Tasks can sit below category rows, hence the recursive match. Exactly one row must carry
        // the title, otherwise the choice would be ambiguous and the helper stops without
        // choosing.
        const QList<QTreeWidgetItem*> rows = list->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1);
        list->setCurrentItem(rows.first());
    }
    QString shown() const
    {
        // Gives "home" for the home page, the object name for a plug-in's page and "?" when the
        // current widget is not a frame with a page.
        auto* frame = qobject_cast<TKycFrame*>(widget->currentWidget());
        if (!frame || !frame->page())
            return "?";
        return frame->page() == widget->homePage() ? "home" : frame->page()->objectName();
    }
    // The argument of the latest emission. It is false as well when the signal was never emitted,
    // so an EXPECT_FALSE on it does not prove that an emission took place.
    static bool last(const QSignalSpy& spy) { return !spy.isEmpty() && spy.last().first().toBool(); }

    TKycPluginManager* manager = nullptr;
    TKycPluginWidget* widget = nullptr;
    std::unique_ptr<QSignalSpy> next;
    std::unique_ptr<QSignalSpy> back;
};

// "Task" runs from x over the implicit page i to y, its last page. "Finishing" has a single page
// and the finish flag, so the two actions differ in what follows their last page.
const char* const ThreePages = R"(<plugin name="p">
    <action name="a" title="Task" priority="100">
      <page name="x" next="i"/><page name="i" implicit="1" next="y"/><page name="y" last="1"/></action>
    <action name="f" title="Finishing" priority="100" finish="1"><page name="only" last="1"/></action>
  </plugin>)";

}  // namespace

TEST_F(PageStackTest, BackFromTheFirstPageShowsHomeWithBackDisabled)
{
    addPlugin(manager, ThreePages);
    showHome();
    chooseTask("Task");
    EXPECT_TRUE(last(*next));
    widget->next();
    EXPECT_EQ(shown(), "x");
    EXPECT_TRUE(last(*back));
    widget->back();
    EXPECT_EQ(shown(), "home");
    EXPECT_FALSE(last(*back));
}

TEST_F(PageStackTest, BackSkipsAnImplicitPage)
{
    addPlugin(manager, ThreePages);
    showHome();
    chooseTask("Task");
    widget->next();
    widget->next();
    EXPECT_EQ(shown(), "i");
    widget->next();
    EXPECT_EQ(shown(), "y");
    widget->back();
    EXPECT_EQ(shown(), "x");
    // Leaving x with Next commits it once. Coming back to it from y adds no second commit.
    EXPECT_EQ(manager->value("trace").count("x:commit"), 1);
}

TEST_F(PageStackTest, FinishedActionShutsDownOrReturnsHome)
{
    addPlugin(manager, ThreePages);
    QSignalSpy shutdown(widget, &TKycPluginWidget::shutdown);
    showHome();
    chooseTask("Task");
    // Three steps lead from home over x and i to y.
    for (int i = 0; i < 3; ++i)
        widget->next();
    EXPECT_EQ(shown(), "y");
    widget->next();  // last page, no finish flag
    EXPECT_EQ(shown(), "home");
    // Back at home, no plug-in page is current any more.
    EXPECT_EQ(manager->currentPage(), nullptr);

    showHome();
    chooseTask("Finishing");
    widget->next();
    EXPECT_EQ(shown(), "only");
    widget->next();
    // The signal may arrive only once events are processed, so the test runs the loop until it has
    // been counted.
    EXPECT_TRUE(pumpUntil([&] { return shutdown.count() == 1; }));
}

TEST_F(PageStackTest, PriorityDecidesListingAndOpening)
{
    // The priorities lie around the limits: 99 is left out of the list while 100 is in it, and 300
    // leaves its category closed while 5001 opens it. "Listed" is declared before "Higher", so the
    // order checked at the end comes from the priority and not from the description.
    addPlugin(manager, R"(<plugin name="p">
        <action name="listed" title="Listed" priority="100" category="C"/>
        <action name="higher" title="Higher" priority="300" category="C"/>
        <action name="hidden" title="Hidden" priority="99"/>
        <action name="open" title="Open" priority="5001" category="D"/></plugin>)");
    showHome();
    QTreeWidget* list = widget->homePage()->taskList();
    EXPECT_EQ(list->findItems("Listed", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    EXPECT_TRUE(list->findItems("Hidden", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    EXPECT_FALSE(list->findItems("C", Qt::MatchExactly).first()->isExpanded());
    EXPECT_TRUE(list->findItems("D", Qt::MatchExactly).first()->isExpanded());
    // Rows of higher priority come first.
    EXPECT_EQ(list->findItems("C", Qt::MatchExactly).first()->child(0)->text(0), "Higher");
}

TEST_F(PageStackTest, ImperativeTaskStartsByItself)
{
    addPlugin(manager, R"(<plugin name="p">
        <action name="other" title="Other" priority="100"><page name="o"/></action>
        <action name="must" title="Must" priority="50000"><page name="m"/></action></plugin>)");
    showHome();
    // No task was chosen and Next was not pressed: priority 50000 alone takes the wizard to page
    // m, past the task declared before it.
    EXPECT_EQ(shown(), "m");
}

TEST_F(PageStackTest, CategoryRowsWithIconsAndTitles)
{
    static QByteArray red;
    static QByteArray blue;
    // The images are made in memory, each filled with one colour. PNG keeps colours exactly, so a
    // single pixel is enough to tell later which image a row carries.
    auto encode = [](QByteArray& bytes, QColor colour) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(colour);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    };
    encode(red, Qt::red);
    encode(blue, Qt::blue);
    // The table stores pointers into the two arrays and their sizes, so it has to come after the
    // encoding, and the arrays must not change while it is registered. The null row marks its end.
    static const SKycEmbeddedImage table[] = {
        {"a.png", reinterpret_cast<const unsigned char*>(red.constData()), int(red.size())},
        {"b.png", reinterpret_cast<const unsigned char*>(blue.constData()), int(blue.size())},
        {nullptr, nullptr, 0}};
    kycRegisterImageTable(table);
    addPlugin(manager, R"(<plugin name="p"><action name="t" title="T" priority="100" category="A/B"/></plugin>)");
    showHome();
    // The category "A/B" makes two nested rows. Each is found by its full path but shows only its
    // last part, and they take their icons from a.png and b.png.
    TKycActionListBoxItem* a = widget->homePage()->categoryItem("A");
    TKycActionListBoxItem* b = widget->homePage()->categoryItem("A/B");
    ASSERT_EQ(b->parent(), a);
    EXPECT_EQ(b->text(0), "B");
    auto colour = [](QTreeWidgetItem* row) { return row->icon(0).pixmap(4, 4).toImage().pixelColor(1, 1); };
    EXPECT_EQ(colour(a), QColor(Qt::red));
    EXPECT_EQ(colour(b), QColor(Qt::blue));
    // A category row is no task.
    chooseTask("T");
    // The task was chosen first, so the move to the category row has to switch Next off and put
    // the prompt back.
    widget->homePage()->taskList()->setCurrentItem(b);
    EXPECT_FALSE(last(*next));
    EXPECT_EQ(widget->homePage()->descriptionLabel()->text(), "Please select a task");
    // The table is taken out again so that its images do not stay registered for later tests.
    kycUnregisterImageTable(table);
}

TEST_F(PageStackTest, MissingPluginInAReferenceIsReported)
{
    addPlugin(manager, R"(<plugin name="p"><action name="a" title="Task" priority="100">
        <page name="x" next="nowhere.a.y"/></action></plugin>)");
    QSignalSpy messages(widget, &TKycPluginWidget::progMessage);
    showHome();
    chooseTask("Task");
    widget->next();
    // The bad reference does not keep x from being shown, as it is needed only when leaving x.
    ASSERT_EQ(shown(), "x");
    widget->next();
    EXPECT_TRUE(logText().contains("ERROR Could not find plugin nowhere.a.y in findPage"));
    // The signal carries the same text as the log, without the "ERROR" mark. Back still works
    // afterwards, so the failed step leaves the stack usable.
    EXPECT_EQ(messages.last().first().toString(), "Could not find plugin nowhere.a.y in findPage");
    widget->back();
    EXPECT_EQ(shown(), "home");
}
