// Actions choose their next page from page requests and next-page names.
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"
#include "installer/libraries/wizard/task_categories.h"
#include "installer/libraries/wizard/tests/wizard_fixture.h"

namespace {

class ActionTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        startApplication();
        manager = std::make_unique<TKycPluginManager>();
    }
    void TearDown() override
    {
        manager.reset();
        WizardTest::TearDown();
    }
    TKycPluginAction* action(const QString& name = "a") { return manager->plugin("p")->action(name); }
    TKycPluginPage* page(const QString& name) { return action()->findPage(name); }
    QString next()
    {
        if (manager->currentAction() != action())
            manager->selectAction(action());
        manager->nextPage();
        return manager->currentPage() ? manager->currentPage()->objectName() : QString("-");
    }

    std::unique_ptr<TKycPluginManager> manager;
};

}  // namespace

TEST_F(ActionTest, FirstPageOrNothing)
{
    addPlugin(manager.get(), R"(<plugin name="p"><action name="a"/>
        <action name="b"><page name="x" refuse="1" next="y"/><page name="y"/></action></plugin>)");
    EXPECT_EQ(action("a")->nextPage(), nullptr);
    // A refusing first page leaves only pending requests, and there are none.
    EXPECT_EQ(action("b")->nextPage(), nullptr);
    EXPECT_TRUE(logText().contains("Could not find a new page"));
}

TEST_F(ActionTest, RefusingNameFallsToTheNextName)
{
    addPlugin(manager.get(), R"(<plugin name="p"><action name="a">
        <page name="start" next="x;y"/><page name="x" refuse="1"/><page name="y"/></action></plugin>)");
    EXPECT_EQ(next(), "start");
    EXPECT_EQ(next(), "y");
    EXPECT_TRUE(logText().contains("Page x will not show"));
}

TEST_F(ActionTest, NextPageTextsSplitAtSemicolons)
{
    addPlugin(manager.get(), R"(<plugin name="p"><action name="a">
        <page name="one" next="a;b"/><page name="two" next="a;;b"/><page name="three"/></action></plugin>)");
    EXPECT_EQ(page("one")->nextPages(), QStringList({"a", "b"}));
    EXPECT_EQ(page("two")->nextPages(), QStringList({"a", "b"}));
    EXPECT_FALSE(page("three")->hasNextPages());
    page("three")->requestNextPages();
    EXPECT_EQ(action()->pendingRequestCount(), 0);
}

TEST_F(ActionTest, IdsAreGivenOnFirstRequestAndKept)
{
    addPlugin(manager.get(), R"(<plugin name="p"><action name="a"><page name="x"/><page name="y"/></action></plugin>)");
    const int first = page("y")->id();
    EXPECT_EQ(page("x")->id(), first + 1);
    EXPECT_EQ(page("y")->id(), first);
}

TEST_F(ActionTest, RequestIsTriedBeforeTheOwnNamesAndRemadeAfterBack)
{
    addPlugin(manager.get(), R"(<plugin name="p"><action name="a">
        <page name="start" next="plain"/><page name="plain"/><page name="asked"/></action></plugin>)");
    manager->selectAction(action());
    ASSERT_TRUE(manager->nextPage());
    TKycPluginPage* start = page("start");
    ASSERT_EQ(manager->currentPage(), start);
    action()->addRequest({"asked"}, start);
    ASSERT_TRUE(manager->nextPage());
    EXPECT_EQ(manager->currentPage(), page("asked"));
    // Back to start: the request start made is dropped, and start's own
    // names are asked again on the following Next.
    ASSERT_TRUE(manager->previousPage());
    EXPECT_EQ(manager->currentPage(), start);
    EXPECT_EQ(action()->pendingRequestCount(), 0);
    ASSERT_TRUE(manager->nextPage());
    EXPECT_EQ(manager->currentPage(), page("plain"));
}

TEST_F(ActionTest, CategoryTitleIsTheLastPart)
{
    addPlugin(manager.get(), R"(<plugin name="p"><action name="a" category="A/B"/></plugin>)");
    EXPECT_EQ(action()->category(), "A/B");
    EXPECT_EQ(categoryTitle("A/B"), "B");
    EXPECT_EQ(action()->paramName(), "/kypcw/p/a");
}

TEST_F(ActionTest, JumpFollowsAPageReference)
{
    addPlugin(manager.get(), R"(<plugin name="p"><action name="a"><page name="x"/></action>
        <action name="b"><page name="far"/></action></plugin>)");
    manager->selectAction(action());
    ASSERT_TRUE(manager->nextPage());
    EXPECT_FALSE(manager->jump("p.a.nowhere"));
    EXPECT_TRUE(manager->jump("p.b.far"));
    EXPECT_EQ(manager->currentPage(), action("b")->findPage("far"));
    EXPECT_EQ(manager->currentAction(), action("b"));
}
