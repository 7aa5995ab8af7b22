/*
 * Checks how a manager turns a set-up description into parameters, handlers and sections, and what
 * its start then does and returns. Most tests pass a body to load, which wraps it in a setup
 * element and swaps in a new manager, so handler pointers and signal spies belong only to the
 * latest load. Scripted handlers take their answer and starting status from the description and
 * count their runs, which lets a test tell a refused start from one that ran. The tests that need
 * a description load cannot write build their own manager on the same folder.
 */
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/tests/setup_fixture.h"

#include <QDir>
#include <QSignalSpy>

namespace {

using ManagerTest = SetupTest;

// The extra text goes in as raw XML after the handler element, and the handler name must match the
// one the fixture registers a factory for.
QString scriptedComponent(const QString& extra)
{
    return QStringLiteral("<component><handler>scripted</handler>%1</component>").arg(extra);
}

TEST_F(ManagerTest, ParametersBecomeSymbols)
{
    load(
        "<title>T</title><product>Quillmarch</product><version>6.0</version><osversion>x</osversion>"
        "<sidebar>s.png</sidebar><root>r</root><display_status>yes</display_status>");
    EXPECT_TRUE(manager().isConfigLoaded());
    EXPECT_EQ(manager().value("product"), "Quillmarch");
    EXPECT_EQ(manager().value("version"), "6.0");
    EXPECT_EQ(manager().value("variant"), "");
    // An absent parameter reads as an empty string that is not null, so callers cannot use isNull
    // to detect it.
    EXPECT_FALSE(manager().value("variant").isNull());
    EXPECT_EQ(manager().value("display_status"), "yes");
    EXPECT_EQ(manager().paramName(), "/StpManager");
}

TEST_F(ManagerTest, ComponentsBecomeHandlersInOrder)
{
    // The running machine's own architecture goes into component 3, so the expected result is the
    // same wherever the test runs.
    const QString current = kycArchitectureName(kycProcessorArchitecture());
    load(QStringLiteral("<component name=\"1\"/>"
                        "<component name=\"2\"><handler>unknown</handler></component>"
                        "<component name=\"3\"><cpu_architecture>nosuch %1 other</cpu_architecture></component>"
                        "<component name=\"4\"><cpu_architecture>nosuch</cpu_architecture></component>"
                        "<component name=\"5\"><cpu_architecture></cpu_architecture></component>"
                        "<component name=\"6\"><handler>scripted</handler></component>")
             .arg(current));
    QStringList names;
    for (int i = 0; i < manager().handlerCount(); ++i)
        names << manager().handlerAt(i)->name();
    // Component 2 is dropped for its unregistered handler name and 4 because its architecture does
    // not match. One matching name in a list is enough for 3, and an empty element sets no limit
    // for 5.
    EXPECT_EQ(names, QStringList({"1", "3", "5", "6"}));
    // Indexes count the handlers that were kept, not the components: component 6 is at index 3.
    EXPECT_NE(scripted(3), nullptr);
    EXPECT_EQ(manager().handlerAt(4), nullptr);
    EXPECT_EQ(manager().handlerAt(-1), nullptr);
}

TEST_F(ManagerTest, LocaleChildOverridesForItsLocaleOnly)
{
    const QString body =
        "<component><display_name>Paint</display_name><description>plain</description>"
        "<locale name=\"de_DE\"><display_name>Malen</display_name></locale></component>";
    // The handler is loaded once and then read under two locales, so the override has to be looked
    // up at each call and not fixed at load time.
    kycSetCurrentLocale("de_DE");
    TStpHandler* handler = load(body).handlerAt(0);
    EXPECT_EQ(handler->displayName(), "Malen");
    EXPECT_EQ(handler->description(), "plain");
    // The plain lookup ignores the locale child even while that locale is current.
    EXPECT_EQ(handler->plainConfigValue("display_name"), "Paint");
    kycSetCurrentLocale("fr_FR");
    EXPECT_EQ(handler->displayName(), "Paint");
}

TEST_F(ManagerTest, MissingDescriptionAfterOneWasLoadedEmptiesTheHandlers)
{
    load("<component/>");
    ASSERT_EQ(manager().handlerCount(), 1);
    // The same manager is pointed at a file that does not exist, so handlers from the first load
    // must be discarded and not kept as a fallback.
    manager().setConfigPath(QDir(folder()).filePath("absent.xml"));
    EXPECT_EQ(manager().handlerCount(), 0);
    EXPECT_EQ(manager().configuration(), nullptr);
    EXPECT_EQ(manager().start(), 2);
}

TEST_F(ManagerTest, OtherDocumentElementIsNoDescription)
{
    // Written by hand because load puts every body inside a setup element.
    write("other.xml", "<notsetup><component/></notsetup>");
    TStpManager manager(folder());
    manager.setConfigPath("other.xml");
    EXPECT_FALSE(manager.isConfigLoaded());
    EXPECT_EQ(manager.handlerCount(), 0);
}

TEST_F(ManagerTest, UnreadableDescriptionLeavesNoHandlers)
{
    // A folder of that name exists but cannot be read as a file.
    QDir(folder()).mkpath("setup.xml");
    TStpManager manager(folder());
    // An empty path makes the manager look for setup.xml in its root folder, which is here the
    // directory just made.
    manager.setConfigPath(QString());
    EXPECT_EQ(manager.lastError(), "Could not open file");
    EXPECT_FALSE(manager.isConfigLoaded());
    EXPECT_EQ(manager.handlerCount(), 0);
    EXPECT_EQ(manager.start(), 2);
}

TEST_F(ManagerTest, NoProductRoleReturnsTwoWithoutRunning)
{
    // Neither component has the product role, so start gives up before even the first handler runs
    // and both counters stay at zero.
    load(scriptedComponent("<role>system</role>") + scriptedComponent("<role>support</role>"));
    EXPECT_EQ(manager().start(), 2);
    EXPECT_EQ(scripted(0)->runs + scripted(1)->runs, 0);
}

TEST_F(ManagerTest, RunFirstHandlerRunsInTheFirstPass)
{
    // The product is already installed, so the second pass never happens.
    load(scriptedComponent("<role>system</role><run_first>yes</run_first>") +
         scriptedComponent("<initial_status>4</initial_status>"));
    EXPECT_EQ(manager().start(), 2);
    EXPECT_EQ(scripted(0)->runs, 1);
    EXPECT_EQ(scripted(1)->runs, 0);
}

TEST_F(ManagerTest, StartRunsEnabledHandlersInOrder)
{
    // Three handlers cover the cases: the first succeeds, the second fails, and the third is
    // disabled below and must keep a run count of zero.
    load(scriptedComponent("") + scriptedComponent("<answer>false</answer>") + scriptedComponent(""));
    manager().handlerAt(2)->enable(false);
    // The spies are attached after load, since load replaces the manager they listen to.
    QSignalSpy states(&manager(), &TStpManager::stateChange);
    QSignalSpy progress(&manager(), &TStpManager::progressUpdate);
    // The last handler run decides: disabled ones answer "not run".
    EXPECT_EQ(manager().start(), 2);
    EXPECT_EQ(scripted(0)->runs, 1);
    EXPECT_EQ(scripted(1)->runs, 1);
    EXPECT_EQ(scripted(2)->runs, 0);
    EXPECT_EQ(scripted(0)->status(), STP::Installed);
    EXPECT_EQ(scripted(1)->status(), STP::Failed);
    // Two first-pass reports, then Installing and the final state for each run.
    EXPECT_EQ(states.count(), 6);
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress[0][1].toInt(), 0);

    // A failed handler stops the next start before anything runs.
    EXPECT_EQ(manager().start(), 0);
    EXPECT_EQ(scripted(1)->runs, 1);
}

TEST_F(ManagerTest, ShortFailStopsTheSecondPass)
{
    // With a short fail the first handler's false answer ends the pass, so the second never runs
    // and start returns 3.
    load(scriptedComponent("<answer>false</answer><fail>short</fail>") + scriptedComponent(""));
    EXPECT_EQ(manager().start(), 3);
    EXPECT_EQ(scripted(1)->runs, 0);
}

TEST_F(ManagerTest, OnlyTheFirstPostActionRuns)
{
    {
        // The inner scope destroys both key objects before the manager starts. The destination key
        // is created here under the name the description's {product} token expands to.
        TRegKey src(w32::HKEY_LOCAL_MACHINE, "Software\\Quillmarch\\Old", w32::KEY_ALL_ACCESS);
        ASSERT_EQ(src.openOrCreate(), 0);
        ASSERT_EQ(src.writeString("Path", "/opt/q"), 0);
        ASSERT_EQ(src.writeString("Other", "o"), 0);
        TRegKey dst(w32::HKEY_LOCAL_MACHINE, "Software\\Quillmarch\\New", w32::KEY_ALL_ACCESS);
        ASSERT_EQ(dst.openOrCreate(), 0);
    }
    const QString move =
        "<moveRegistryValue><src>Software\\Quillmarch\\Old</src>"
        "<dst>Software\\Quillmarch\\{product}</dst><value>%1</value></moveRegistryValue>";
    // The first post block holds two moves and the second block one more, so the checks below can
    // tell which single action ran.
    load("<product>New</product><post><action>" + move.arg("Path") + move.arg("Other") +
         "</action></post><post><action>" + move.arg("Other") + "</action></post>");
    // The description has no components, yet the post action still runs; the return value does not
    // matter here.
    manager().start();

    TRegKey dst(w32::HKEY_LOCAL_MACHINE, "Software\\Quillmarch\\New");
    ASSERT_EQ(dst.open(), 0);
    QString text;
    EXPECT_EQ(dst.readString("Path", text), 0);
    EXPECT_EQ(text, "/opt/q");
    // Other is named in both blocks and must not arrive, so only the very first move, that of
    // Path, was carried out.
    EXPECT_NE(dst.readString("Other", text), 0);
    TRegKey src(w32::HKEY_LOCAL_MACHINE, "Software\\Quillmarch\\Old");
    ASSERT_EQ(src.open(), 0);
    // The source value can still be read afterwards: the action copies it and does not delete it.
    EXPECT_EQ(src.readString("Path", text), 0);
}

TEST_F(ManagerTest, SidebarImageLookup)
{
    EXPECT_EQ(load("<sidebar>PNG:sidebar.png</sidebar>").sidebarImage(), "PNG:sidebar.png");
    EXPECT_EQ(load("").sidebarImage(), QString());

    QDir(folder()).mkpath("art");
    write("art/side.png", "x");
    // A root element is searched for the image, and the result is the full path of the file found
    // there.
    EXPECT_EQ(load("<sidebar>side.png</sidebar><root>" + folder() + "/art</root>").sidebarImage(),
              QDir(folder()).filePath("art/side.png"));
    // Without a root the root path stands in.
    write("top.png", "x");
    EXPECT_EQ(load("<sidebar>top.png</sidebar>").sidebarImage(), QDir(folder()).filePath("top.png"));
    // A file found nowhere gives back the name exactly as written, not an empty string.
    EXPECT_EQ(load("<sidebar>none.png</sidebar>").sidebarImage(), "none.png");
}

TEST_F(ManagerTest, BackgroundEmitsOnChangeAfterTheFirstCall)
{
    load("");
    QSignalSpy spy(&manager(), &TStpManager::sigBackground);
    manager().background(true);
    manager().background(true);
    // Equal calls in a row add no signal: true, true, false, false gives two signals in all.
    EXPECT_EQ(spy.count(), 1);
    manager().background(false);
    manager().background(false);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(ManagerTest, SectionValues)
{
    // The product comes after the section that uses it, so expanding {product} must not depend on
    // the order of elements.
    load("<browse><default_path>/opt/{product}</default_path></browse><product>Q</product>");
    EXPECT_TRUE(manager().hasSection("browse"));
    EXPECT_FALSE(manager().hasSection("requirements"));
    EXPECT_EQ(manager().sectionValue("browse", "default_path"), "/opt/Q");
    // The default is returned when the whole section is absent.
    EXPECT_EQ(manager().sectionValue("requirements", "x", "d"), "d");
}

}  // namespace
